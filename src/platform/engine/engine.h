#pragma once
// The engine: owns the scene and every service, and runs one frame at a time.
//
// Frame order (keep it; frame() reads in this order):
//  1. the real time, at most a quarter of a second, advances the real and the game clock;
//  2. the ad service hears the real time;
//  3. fixed physics steps, as many as the game time holds, each: start hooks of behaviours not
//     yet started, physics hooks in a stable order, the physics world, trigger events;
//  4. start hooks of behaviours not yet started (all of them when no step ran);
//  5. key and pad actions, then pointer presses;
//  6. every-frame hooks, then timed routines and delayed calls whose waits are over;
//  7. animation;
//  8. pending destroys, then the work queued for the frame's end.
// The app renders after frame() returns.
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_service.h"
#include "platform/audio/audio.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/replay/best_runs.h"
#include "platform/replay/replay.h"
#include "platform/resources/resources.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/components.h"
#include "platform/scene/scene.h"
#include "platform/share/share.h"
#include "platform/text/strings.h"
#include "platform/time/routine.h"

namespace pd {

class Engine;

// Makes a component of a named type from its asset description.
using ComponentMaker = std::function<void(GameObject&, const AssetNode&, Engine&)>;
using ComponentRegistry = std::map<std::string, ComponentMaker>;
// Opens a web link outside the game (the desktop's browser, a new browser tab).
using LinkOpener = std::function<void(const std::string& url)>;

// Screen edges a phone covers (a notch, rounded corners, the home bar), in pixels.
struct SafeInsets {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const SafeInsets&) const = default;
};

struct EngineConfig {
    std::string assetsDir = "assets";
    std::shared_ptr<PrefsBackend> prefs;
    std::shared_ptr<AudioDevice> audio;     // null audio when empty
    std::shared_ptr<AdService> ads;         // no ads when empty
    std::shared_ptr<BestRunStore> bestRuns; // none: the app keeps no best runs (a replay's engine)
    std::shared_ptr<ShareService> share;    // none: nothing is shared
    ComponentRegistry behaviours;           // the game's behaviour types
    uint64_t seed = 1;
    int width = 390, height = 844;
    bool webBuild = false;
    bool diagnostics = false;               // the diagnostic label is drawn
    LinkOpener openLink;                    // links go nowhere when empty
    SafeInsets safeInsets;
    std::string version = "1.0";
    // The language of the words on screen (platform/text); empty shows the assets' words as they stand.
    std::string language;
    double fixedDeltaTime = 0.02;
    bool loadScene = true;                  // engine tests may start from an empty scene
    // Asset files, relative to assetsDir, without which the game cannot be played: a missing
    // one stops loading with its name rather than leaving a scene without its part.
    std::vector<std::string> requiredFiles;
};

class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Loads the resources and the scene files; throws AssetError on a broken asset.
    void load();
    void frame(double realSeconds);
    // A press, or a key's or pad's action, delivered at once in a frame of no length: how
    // players and replays press.
    void press(float x, float y);
    void act(InputAction action);

    Scene& scene() { return scene_; }
    Scheduler& scheduler() { return scheduler_; }
    PhysicsWorld& physics() { return physics_; }
    Prefs& prefs() { return prefs_; }
    Resources& resources() { return resources_; }
    Random& random() { return random_; }
    const Strings& strings() const { return strings_; }
    AudioDevice& audio() { return *audio_; }
    AdService& ads() { return *ads_; }
    BestRunStore* bestRuns() { return config_.bestRuns.get(); }
    ShareService* share() { return config_.share.get(); }
    const EngineConfig& config() const { return config_; }

    // Clock: game time follows real time times the time scale.
    double time() const { return gameTime_; }
    double realTime() const { return realTime_; }
    float timeScale() const { return timeScale_; }
    // A scale that is not a finite number is refused: it would stop game time for good.
    void setTimeScale(float s) {
        if (std::isfinite(s)) timeScale_ = s < 0 ? 0 : s;
    }
    double fixedDeltaTime() const { return config_.fixedDeltaTime; }
    uint64_t physicsStepCount() const { return steps_; }

    // Platform facts and requests.
    bool isWebBuild() const { return config_.webBuild; }
    bool diagnostics() const { return config_.diagnostics; }
    // The link the assets' links.json sets under `name`; empty when it sets none.
    std::string link(const std::string& name) const;
    // Opens an http or https link; false (and nothing opened) for any other.
    bool openLink(const std::string& url);
    const std::string& version() const { return config_.version; }
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    void setRunInBackground(bool b) { runInBackground_ = b; }
    bool runInBackground() const { return runInBackground_; }

    // Screen: pixels; the engine keeps "Canvas" at (width/2, height/2, 0).
    int width() const { return width_; }
    int height() const { return height_; }
    void setScreenSize(int w, int h);
    const SafeInsets& safeInsets() const { return safeInsets_; }
    void setSafeInsets(const SafeInsets& insets) { safeInsets_ = insets; }

    // Input: a press is delivered in the next frame's press phase. A press made for a key
    // never reaches an ad: keys play the game, they do not click ads.
    void queuePress(float x, float y, bool fromKeys = false);
    // A key or pad action, heard by behaviours just before that frame's presses, so that the
    // presses it makes land in the same frame.
    void queueAction(InputAction action) { actions_.push_back(action); }
    GameObject* mainCamera() const;
    Camera* mainCameraComponent() const;
    Ray screenRay(float x, float y) const;
    // A press at a screen point with what the camera's ray through it meets first.
    PressEvent pressAt(float x, float y) const;
    // The screen point (and depth) of the centre of an object's collider; none without a
    // collider or a main camera.
    std::optional<Vec3> screenPointOf(const GameObject& o) const;

    // Keeps every frame, press and turn of the screen from now on as a replay that starts
    // with `header` (seed, size, ads) and the store as it is now.
    void startRecording(Replay header);
    const Replay* recording() const { return recording_.get(); }
    // The player left the app (its game pauses): kept in the recording, as the frames are.
    void noteLeaving() {
        if (recording_) recording_->addLeave();
    }
    // Runs `fn` once the current frame has ended, when the frame's work is all done.
    void whenFrameEnds(std::function<void()> fn) { frameEnds_.push_back(std::move(fn)); }

    // While another engine plays in place of this one (a watched replay), the picture shows
    // that engine's scene and, over it, only this engine's objects under `overlay`.
    struct StandIn {
        Engine* engine = nullptr;
        std::string overlay;
    };
    void setStandIn(StandIn s) { standIn_ = std::move(s); }
    const StandIn& standIn() const { return standIn_; }

    // Objects from templates and asset descriptions.
    GameObject* instantiate(const Template& t, Vec3 position, Quat rotation);
    GameObject* instantiate(const std::string& templatePath, Vec3 position, Quat rotation);
    GameObject& buildObject(const AssetNode& node, GameObject* parent);
    void addComponent(GameObject& o, const AssetNode& node);

    // Called by scene objects.
    void onComponentAdded(Component& c);
    void onDeactivated(GameObject& o);
    void destroy(GameObject& o) { scene_.destroy(o); }

private:
    void registerStockComponents();
    // The frame of a press or an action, which the recording holds as that event.
    void frameOfNoLength();
    void release(GameObject& o);
    GameObject* parentOf(const AssetNode& node);
    void runStarts();
    void runPhysicsSteps(double gameSeconds);
    void physicsStep();
    void runFixedUpdates();
    void deliverActions();
    void deliverPresses();
    void runUpdates();
    void animate(double dt);
    void flushDestroys();
    void runFrameEnds();
    void placeCanvas();
    void loadLinks();
    // Every started behaviour that is live.
    template <class F>
    void forEachLiveBehaviour(F f);

    EngineConfig config_;
    Scene scene_;
    Scheduler scheduler_;
    PhysicsWorld physics_;
    Prefs prefs_;
    Resources resources_;
    Random random_;
    Strings strings_;
    std::shared_ptr<AudioDevice> audio_;
    std::shared_ptr<AdService> ads_;
    ComponentRegistry components_;
    std::vector<Behaviour*> behaviours_;
    // The behaviours not yet found without a physics-step or every-frame hook, in their order:
    // waves hold hundreds of bubbles, and a resting one (the scene's structure version it rests
    // at beside it) costs the pass no look at the behaviour.
    struct Stepper {
        Behaviour* behaviour;
        uint64_t restingAt;
    };
    std::vector<Stepper> steppers_;
    std::vector<Behaviour*> updaters_;
    std::vector<Behaviour*> unstarted_;  // in the order they came
    std::vector<Animator*> animators_;
    struct QueuedPress {
        float x, y;
        bool fromKeys;
    };
    std::vector<QueuedPress> presses_;
    std::vector<InputAction> actions_;
    std::unique_ptr<Replay> recording_;
    bool pressing_ = false;  // in the frame of a press or an action
    std::vector<std::function<void()>> frameEnds_;
    StandIn standIn_;
    double gameTime_ = 0, realTime_ = 0, accumulator_ = 0;
    float timeScale_ = 1;
    uint64_t frames_ = 0, steps_ = 0;
    int width_, height_;
    SafeInsets safeInsets_;
    std::map<std::string, std::string> links_;
    bool quitRequested_ = false, runInBackground_ = true;
};

}  // namespace pd
