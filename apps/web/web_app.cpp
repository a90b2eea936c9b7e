#include "web/web_app.h"

#include <GLFW/glfw3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "openal/openal_audio.h"
#include "openal/sounds.h"
#include "platform/core/text_split.h"
#include "web/local_storage_prefs.h"
#include "web/page_layers.h"
#include "web/web_share.h"

namespace pd::web {

namespace {

// Opens a clicked house ad in a new tab; the page itself stays with the game.
EM_JS(void, openInNewTab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });

// "?diagnostics" in the page's address draws the diagnostic label.
EM_JS(bool, pageAsksForDiagnostics, (), { return new URLSearchParams(location.search).has("diagnostics"); });

// The page's safe-area inset on one side (0 top, 1 right, 2 bottom, 3 left), in CSS pixels:
// what a notch, rounded corners or the home bar cover.
EM_JS(double, safeAreaInsetCss, (int side), {
    var probe = document.getElementById("safe-area-probe");
    if (!probe) {
        probe = document.createElement("div");
        probe.id = "safe-area-probe";
        probe.style.cssText = "position:fixed;visibility:hidden;pointer-events:none;" +
            "padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)";
        document.body.appendChild(probe);
    }
    var style = getComputedStyle(probe);
    return parseFloat([style.paddingTop, style.paddingRight, style.paddingBottom, style.paddingLeft][side]) || 0;
});

// Tells the page that the first picture is on screen (it drops the loading bar).
EM_JS(void, announceFirstFrame, (), {
    if (Module["onFirstFrame"]) Module["onFirstFrame"]();
});

// Browsers let sound start only from a gesture that counts as one: a finished touch, a click or
// a key, not the touchstart that emscripten's OpenAL waits for (once). Every such gesture
// resumes the sound if the browser has held it back or suspended it since.
EM_JS(void, resumeSoundOnGestures, (), {
    var resume = function() {
        var ctx = (typeof AL !== "undefined" && AL.currentCtx) ? AL.currentCtx.audioCtx : null;
        if (ctx && ctx.state === "suspended") ctx.resume();
    };
    ["touchend", "pointerup", "click", "keydown"].forEach(function(type) { document.addEventListener(type, resume, true); });
});

// A pulse of the phone, where the browser has one.
EM_JS(void, vibrate, (int ms), {
    if (typeof navigator.vibrate === "function") navigator.vibrate(ms);
});

// The page's live region: a screen reader says each new text.
EM_JS(void, announce, (const char* text), {
    var region = document.getElementById("announcer");
    if (region) region.textContent = UTF8ToString(text);
});

// The player's languages: ?lang=CODE first, then the browser's list.
EM_JS(char*, languageWishes, (), {
    var wishes = [];
    var asked = new URLSearchParams(window.location.search).get("lang");
    if (asked) wishes.push(asked);
    (navigator.languages || [navigator.language || ""]).forEach(function(l) { wishes.push(l); });
    return allocateUTF8(wishes.join("\n"));
});

// The page speaks the game's language: its lang attribute and the canvas's name.
EM_JS(void, nameThePage, (const char* lang, const char* canvasName), {
    document.documentElement.lang = UTF8ToString(lang);
    var canvas = document.getElementById("canvas");
    if (canvas) canvas.setAttribute("aria-label", UTF8ToString(canvasName));
});

std::vector<std::string> browserLanguageWishes() {
    char* text = languageWishes();
    std::vector<std::string> wishes;
    for (std::string& line : splitLines(text))
        if (!line.empty()) wishes.push_back(std::move(line));
    std::free(text);
    return wishes;
}

EM_JS(bool, prefersReducedMotion, (), {
    return !!(window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)").matches);
});

// The canvas's accessible name, the page's English words (assets/strings has them in each language).
constexpr const char* kCanvasName =
    "Pop Dome: tap the water or press Space to fly, Escape to pause, arrows to choose a button";

std::string lastGlfwError;
void rememberGlfwError(int, const char* description) { lastGlfwError = description; }

// Screens of two or more device pixels per CSS pixel show no jagged edges worth a phone's fill
// rate. Below that the renderer smooths edges in a picture of its own rather than the canvas: a
// still screen's water then needs one sample per pixel.
int smoothEdgeSamples() { return emscripten_get_device_pixel_ratio() < 2 ? 4 : 0; }
// At two device pixels per CSS pixel and more, the water is shaded on one pixel in four (it is
// the most of a frame's work in a browser that draws on the CPU) and stretched.
int waterShrink() { return emscripten_get_device_pixel_ratio() < 2 ? 1 : 2; }

GLFWwindow* openContext(int width, int height) {
    glfwSetErrorCallback(rememberGlfwError);
    if (!glfwInit()) throw std::runtime_error("cannot start GLFW (" + lastGlfwError + ")");
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_SAMPLES, 0);
    // Every pixel is drawn opaque and nothing uses a stencil: an opaque canvas without one costs
    // the browser less to keep and to put on the page.
    glfwWindowHint(GLFW_ALPHA_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    GLFWwindow* w = glfwCreateWindow(width, height, "Pop Dome", nullptr, nullptr);
    if (!w) throw std::runtime_error("this browser gives no WebGL2 context");
    glfwMakeContextCurrent(w);
    return w;
}

struct CanvasSize {
    double cssWidth, cssHeight, pixelRatio;
    int width, height;  // framebuffer pixels
};

// The canvas as the page lays it out, and the framebuffer that shows it pixel for pixel.
CanvasSize readCanvasSize() {
    CanvasSize s{};
    emscripten_get_element_css_size(kCanvas, &s.cssWidth, &s.cssHeight);
    s.cssWidth = std::max(1.0, s.cssWidth);
    s.cssHeight = std::max(1.0, s.cssHeight);
    s.pixelRatio = emscripten_get_device_pixel_ratio();
    s.width = std::max(1, int(std::lround(s.cssWidth * s.pixelRatio)));
    s.height = std::max(1, int(std::lround(s.cssHeight * s.pixelRatio)));
    return s;
}

// What a notch, rounded corners or the home bar cover, in framebuffer pixels.
SafeInsets safeInsetsOf(const CanvasSize& size) {
    auto side = [&](int n) { return float(safeAreaInsetCss(n) * size.pixelRatio); };
    return {side(3), side(0), side(1), side(2)};
}

WebApp& appOf(void* user) { return *static_cast<WebApp*>(user); }

// Touches arrive here with their true positions; returning true keeps the browser from
// scrolling, zooming and sending a mouse press of its own for the same touch.
EM_BOOL onTouchStart(int, const EmscriptenTouchEvent* e, void* user) {
    WebApp& app = appOf(user);
    app.gestured();
    app.touched(emscripten_get_now());
    for (int i = 0; i < e->numTouches; ++i)
        if (e->touches[i].isChanged) app.pressAtCss(double(e->touches[i].targetX), double(e->touches[i].targetY));
    return EM_TRUE;
}

EM_BOOL swallowTouch(int, const EmscriptenTouchEvent*, void*) { return EM_TRUE; }

// Mouse presses come from the page, not from GLFW: its touch emulation reports a touch as a
// mouse press at the previous position.
EM_BOOL onMouseDown(int, const EmscriptenMouseEvent* e, void* user) {
    WebApp& app = appOf(user);
    if (e->button != 0 || app.isTouchEcho(emscripten_get_now())) return EM_TRUE;
    app.gestured();
    app.pressAtCss(double(e->targetX), double(e->targetY));
    return EM_TRUE;
}

std::optional<Key> keyOfCode(const std::string& code) {
    static const std::pair<const char*, Key> codes[] = {
        {"Space", Key::Space},    {"Enter", Key::Enter},      {"NumpadEnter", Key::Enter},
        {"Escape", Key::Escape},  {"KeyP", Key::P},           {"ArrowUp", Key::Up},
        {"ArrowDown", Key::Down}, {"ArrowLeft", Key::Left},   {"ArrowRight", Key::Right}};
    for (const auto& [name, key] : codes)
        if (code == name) return key;
    return std::nullopt;
}

// A key counts once, when it goes down; the game's keys do not scroll the page.
EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* e, void* user) {
    std::optional<Key> key = keyOfCode(e->code);
    if (!key) return EM_FALSE;
    appOf(user).gestured();
    if (!e->repeat) appOf(user).act(actionOf(*key));
    return EM_TRUE;
}

// Phones drop the GL context after a GPU reset or under memory pressure. Keeping the default
// from happening is what lets the browser give it back.
EM_BOOL onContextLost(int, const void*, void* user) {
    appOf(user).contextLost();
    return EM_TRUE;
}

EM_BOOL onContextRestored(int, const void*, void* user) {
    appOf(user).contextRestored();
    return EM_TRUE;
}

// A page hidden (another tab, the home screen, the phone locked) or left may be discarded
// without another word: the game is paused while it still can be.
EM_JS(void, pauseWhenHidden, (), {
    document.addEventListener("visibilitychange", function() {
        if (document.visibilityState === "hidden") Module["_popdome_leave"]();
    });
    window.addEventListener("pagehide", function() { Module["_popdome_leave"](); });
});

void listen(WebApp& app) {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &app, EM_TRUE, onKeyDown);
    emscripten_set_touchstart_callback(kCanvas, &app, EM_TRUE, onTouchStart);
    emscripten_set_touchmove_callback(kCanvas, &app, EM_TRUE, swallowTouch);
    emscripten_set_touchend_callback(kCanvas, &app, EM_TRUE, swallowTouch);
    emscripten_set_mousedown_callback(kCanvas, &app, EM_TRUE, onMouseDown);
    emscripten_set_webglcontextlost_callback(kCanvas, &app, EM_TRUE, onContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, &app, EM_TRUE, onContextRestored);
    pauseWhenHidden();
}

}  // namespace

WebApp::WebApp() {
    CanvasSize size = readCanvasSize();
    cssWidth_ = size.cssWidth;
    cssHeight_ = size.cssHeight;
    width_ = size.width;
    height_ = size.height;
    window_ = openContext(width_, height_);
    emscripten_set_canvas_element_size(kCanvas, width_, height_);
    layers_ = std::make_shared<CanvasLayers>(width_, height_);

    SessionOptions o;
    o.assetsDir = kAssetsDir;
    o.openStore = [] { return std::make_shared<LocalStoragePrefsBackend>(); };
    // Made at once, an audio context would cost the first frame its time and could not sound
    // before a gesture anyway.
    audio_ = std::make_shared<audio::OpenAlAudio>(audio::gameSounds);
    o.audio = audio_;
    o.seed = uint64_t(emscripten_get_now() * 1000) ^ uint64_t(std::time(nullptr));
    o.width = width_;
    o.height = height_;
    o.safeInsets = safeInsetsOf(size);
    o.webBuild = true;
    o.diagnostics = pageAsksForDiagnostics();
    // A clicked house ad, like the game's own links, opens in a new tab.
    o.openLink = [](const std::string& url) { openInNewTab(url.c_str()); };
    o.language = pickLanguage(browserLanguageWishes());
    o.bestRuns = std::make_shared<LocalStorageBestRunStore>();
    o.share = std::make_shared<WebShareService>();
    // The player's games are recorded from the start: a new best is kept as a replay.
    o.record = true;
    session_ = std::make_unique<GameSession>(std::move(o));
    session_->houseAds()->setPixelDensity(float(size.pixelRatio));
    renderer_ = makeRenderer();
    nameThePage(engine().strings().language().c_str(), engine().strings()(kCanvasName).c_str());
    listen(*this);
    resumeSoundOnGestures();
}

WebApp::~WebApp() {
    renderer_.reset();
    session_.reset();
    if (window_) glfwDestroyWindow(window_);
    glfwTerminate();
}

std::unique_ptr<render::GlRenderer> WebApp::makeRenderer() const {
    return std::make_unique<render::GlRenderer>(render::RenderConfig{kAssetsDir, kFontPath, prefersReducedMotion(), smoothEdgeSamples(),
                                                                   waterShrink(), layers_});
}

void WebApp::leave() { session_->leave(); }

void WebApp::contextLost() {
    leave();
    // Its buffers, textures and programs went with the context; deleting them now is harmless.
    renderer_.reset();
    // Nothing is drawn until it comes back: no kept picture stays over an empty canvas.
    layers_->showWhole(width_, height_);
}

void WebApp::contextRestored() {
    // Every GPU resource is made again in the new context, as at start.
    renderer_ = makeRenderer();
}

void WebApp::followCanvasSize() {
    // The canvas is laid out by the page; after a turn of the phone its size settles a few
    // frames late, so it is read afresh every frame.
    CanvasSize size = readCanvasSize();
    cssWidth_ = size.cssWidth;
    cssHeight_ = size.cssHeight;
    session_->setSafeInsets(safeInsetsOf(size));
    session_->houseAds()->setPixelDensity(float(size.pixelRatio));
    if (size.width == width_ && size.height == height_) return;
    // The canvas's framebuffer follows when the renderer next draws.
    width_ = size.width;
    height_ = size.height;
    session_->screen(width_, height_);
}

void WebApp::gestured() { audio_->open(); }

void WebApp::pressAtCss(double x, double y) {
    // Screen pixels of the framebuffer, origin at the bottom left.
    pressed_ = true;
    session_->press(float(x / cssPerPixelX()), float(height_ - y / cssPerPixelY()));
}

void WebApp::act(InputAction a) {
    pressed_ = true;
    session_->act(a);
}

void WebApp::pollPads() {
    // The Gamepad API's standard layout: 0 is A, 9 is Start, 12 to 15 the d-pad.
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    int n = std::min(emscripten_get_num_gamepads(), kPads);
    for (int i = 0; i < n; ++i) {
        EmscriptenGamepadEvent pad;
        if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected) continue;
        auto held = [&](int button) { return button < pad.numButtons && pad.digitalButton[button]; };
        PadEdges::Held now{held(0), held(9), held(12), held(13), held(14), held(15)};
        for (PadButton b : pads_[i].update(now)) act(actionOf(b));
    }
}

void WebApp::tick() {
    // A picture where nothing but the water moves is drawn less often; the time of the animation
    // frames left out goes to the next one.
    bool still = renderer_ && renderer_->lastFrame().sameAsLast && !pressed_;
    if (still && ++restedFrames_ < render::kStillPictureFrames) return;
    restedFrames_ = 0;
    pressed_ = false;
    double start = emscripten_get_now();
    double seconds = lastMs_ < 0 ? 0 : (start - lastMs_) / 1000;
    lastMs_ = start;
    followCanvasSize();
    pollPads();
    // "Quit" has no meaning in a page: the request is left unanswered.
    for (int n = ticks_.take(seconds); n > 0; --n) session_->frame(FrameTicks::kTick);
    Cues cues = cues_.look(engine());
    if (cues.vibrationMs > 0) vibrate(cues.vibrationMs);
    if (!cues.announcement.empty()) announce(cues.announcement.c_str());
    if (renderer_) renderer_->draw(engine(), width_, height_);
    measure(emscripten_get_now() - start);
    if (!shown_) {
        shown_ = true;
        announceFirstFrame();
    }
}

void WebApp::measure(double ms) {
    recentMs_[measured_++ % FrameTimes::kWindow] = ms;
    int n = int(std::min<uint64_t>(measured_, FrameTimes::kWindow));
    double sum = 0, most = 0;
    for (int i = 0; i < n; ++i) {
        sum += recentMs_[i];
        most = std::max(most, recentMs_[i]);
    }
    times_.lastMs = ms;
    times_.meanMs = sum / n;
    times_.maxMs = most;
    times_.frames = n;
}

}  // namespace pd::web
