#pragma once
// Drives the real game headless the way a player would: presses on objects by name, taps on
// screen points, the passing of time, and restarts on the same store.
#include <functional>
#include <memory>
#include <string>

#include "game/game_session.h"
#include "game/install_layout.h"
#include "platform/engine/engine.h"

namespace pd {

class DriverTape;
class GameDriver;

// A session as the tests, scripts and the autopilot start it: the assets beside the program, a
// store in memory or at a path, and what records it.
struct DriverOptions : SessionOptions {
    DriverOptions() { assetsDir = defaultAssetsDir(); }
    std::string prefsPath = ":memory:";  // ":memory:" keeps the store in memory
    DriverTape* tape = nullptr;
};

// Hears what a driver does to the app: how replays are recorded.
class DriverTape {
public:
    virtual ~DriverTape() = default;
    // A run of the app starts, seeded `seed`, on a store that holds `store`.
    virtual void boot(const SessionOptions& options, uint64_t seed, const PrefTable& store) = 0;
    virtual void frames(int n, double frameSeconds) = 0;
    virtual void press(float x, float y) = 0;
    virtual void action(InputAction action) = 0;
    virtual void leave() = 0;
    virtual void screen(int width, int height) = 0;
    virtual void pref(const std::string& key, const PrefValue& value) = 0;
    virtual void houseAds(double delay, double fill) = 0;
    // The driver goes away; this is the end state.
    virtual void close(GameDriver& driver) = 0;
};

class GameDriver {
public:
    // Starts a session of its own.
    explicit GameDriver(DriverOptions options);
    // Drives a session an app started (nothing records it).
    explicit GameDriver(GameSession& session);
    ~GameDriver();

    GameSession& session() { return *session_; }
    Engine& engine() { return session_->engine(); }
    Prefs& prefs() { return engine().prefs(); }
    GameObject* find(const std::string& name) { return engine().scene().find(name); }
    // Any object of that name, inactive ones too.
    GameObject* findAny(const std::string& name) { return engine().scene().findAny(name); }

    static constexpr double kFrame = 1.0 / 60.0;
    // Presses the named object at the screen point of its collider; throws with a reason when
    // it is missing, has no collider or is off screen. The press is delivered at once.
    void press(const std::string& name);
    void tap(float x, float y);
    // A key or pad button, delivered at once as the app would deliver it.
    void key(Key k) { act(actionOf(k)); }
    void pad(PadButton b) { act(actionOf(b)); }
    void act(InputAction action);
    // Lets `seconds` of real time pass, frame by frame at 60 frames a second.
    void wait(double seconds);
    void frames(int n, double frameSeconds = kFrame);
    // Frames of exactly one physics step each (at time scale 1).
    void steps(int n);
    void restart();
    // The player leaves the app: the page is hidden, the window minimised or unfocused.
    void leave();
    void screen(int width, int height);
    // Holds the capsule still far outside the field, so the fly pops only what a test or a
    // benchmark brings to it; throws when there is no capsule.
    void parkTheFly();
    // A preference written from outside the game (a test, a script), as the tape hears it.
    void setPref(const std::string& key, const PrefValue& value);
    // The house ads of the following runs of the app (from the next restart).
    void setHouseAds(double delay, double fill);
    // The diagnostic label is drawn in the following runs of the app (from the next restart).
    void setDiagnostics(bool on) { session_->options().diagnostics = on; }
    // The screen point of an object's collider centre.
    Vec3 screenPointOf(GameObject& o);

private:
    DriverTape* tape_ = nullptr;
    std::unique_ptr<GameSession> owned_;
    GameSession* session_;
};

}  // namespace pd
