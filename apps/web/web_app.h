#pragma once
// The game in a browser page: the engine driven once per animation frame, drawn by the GL
// renderer into the page's canvas (WebGL2), with presses from touches and mouse buttons, and
// keys and gamepads; the phone pulses on pops and the page's live region says each screen.
#include <memory>
#include <string>

#include "cues/player_cues.h"
#include "game/game_session.h"
#include "platform/input/input.h"
#include "gl/gl_renderer.h"
#include "platform/time/frame_ticks.h"

struct GLFWwindow;

namespace pd::audio {
class OpenAlAudio;
}

namespace pd::web {

class CanvasLayers;

// Where the page's files appear in the browser's file system (the preloaded data package).
inline constexpr const char* kAssetsDir = "/assets";
inline constexpr const char* kFontPath = "/fonts/ui.ttf";
inline constexpr const char* kCanvas = "#canvas";

// Work per frame, for the page's measurements.
struct FrameTimes {
    double lastMs = 0;   // engine frame and drawing of the latest frame
    double meanMs = 0;   // over the latest kWindow frames
    double maxMs = 0;    // the same
    int frames = 0;      // in the window
    static constexpr int kWindow = 120;
};

class WebApp {
public:
    // Opens the GL context on the canvas and starts the game; throws with a reason when the
    // context, the renderer or an asset fails.
    WebApp();
    ~WebApp();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    // One animation frame: follow the canvas size, advance the game, draw.
    void tick();
    Engine& engine() { return session_->engine(); }
    const HouseAdService& houseAds() const { return *session_->houseAds(); }
    const FrameTimes& frameTimes() const { return times_; }
    // CSS pixels of the canvas per framebuffer pixel, as of the latest frame.
    double cssPerPixelX() const { return cssWidth_ / width_; }
    double cssPerPixelY() const { return cssHeight_ / height_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The player left the page: a running game pauses as its pause button pauses it.
    void leave();
    // The GL context went away (the game pauses and is not drawn) and came back.
    void contextLost();
    void contextRestored();
    bool drawing() const { return renderer_ != nullptr; }

    // A press at CSS pixels from the canvas's top left corner.
    void pressAtCss(double x, double y);
    // A key, button or touch: the next animation frame is drawn, however still the picture.
    void act(InputAction a);
    void touched(double nowMs) { lastTouchMs_ = nowMs; }
    // A touch, a click or a key: the first opens the sound, before the game hears of it, so the
    // sound it makes is not lost.
    void gestured();
    // The browser's compatibility mouse press after a touch is the same press again.
    bool isTouchEcho(double nowMs) const { return nowMs - lastTouchMs_ < kTouchEchoMs; }

private:
    static constexpr double kTouchEchoMs = 800;
    static constexpr int kPads = 4;
    std::unique_ptr<render::GlRenderer> makeRenderer() const;
    void followCanvasSize();
    void pollPads();
    void measure(double ms);

    GLFWwindow* window_ = nullptr;
    std::shared_ptr<audio::OpenAlAudio> audio_;
    std::shared_ptr<CanvasLayers> layers_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<render::GlRenderer> renderer_;
    int width_ = 1, height_ = 1;
    double cssWidth_ = 1, cssHeight_ = 1;
    double lastMs_ = -1, lastTouchMs_ = -1e9;
    int restedFrames_ = 0;  // animation frames left out since the last drawn one
    bool pressed_ = false;  // since the last drawn frame
    bool shown_ = false;
    PadEdges pads_[kPads];
    CueWatch cues_;
    FrameTicks ticks_;
    FrameTimes times_;
    double recentMs_[FrameTimes::kWindow] = {};
    uint64_t measured_ = 0;
};

// The running game, for the page's probes; null until it has started.
extern WebApp* runningApp;

}  // namespace pd::web
