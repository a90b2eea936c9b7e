#include <GLFW/glfw3.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "desktop/apps.h"
#include "desktop/frame_pacer.h"
#include "desktop/session.h"
#include "openal/openal_audio.h"
#include "openal/sounds.h"
#include "gl/gl_renderer.h"
#include "gl/offscreen.h"
#include "platform/time/frame_ticks.h"

namespace pd::desktop {

namespace {

std::string lastGlfwError;

void rememberError(int, const char* description) { lastGlfwError = description; }

// What the window's callbacks need; a replay shown in the window takes no presses.
struct WindowState {
    GameSession* game = nullptr;
    bool focused = true;
    bool iconified = false;
    bool pressed = false;  // since the last frame: a slow frame's wait then ends at once
};

WindowState& stateOf(GLFWwindow* w) { return *static_cast<WindowState*>(glfwGetWindowUserPointer(w)); }

// A press where the button went down; the drag that may follow is accepted and ignored.
void onMouseButton(GLFWwindow* w, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT || action != GLFW_PRESS) return;
    double cx, cy;
    int ww, wh, fw, fh;
    glfwGetCursorPos(w, &cx, &cy);
    glfwGetWindowSize(w, &ww, &wh);
    glfwGetFramebufferSize(w, &fw, &fh);
    if (ww <= 0 || wh <= 0) return;
    // Screen pixels of the framebuffer, origin at the bottom left.
    float x = float(cx * fw / ww), y = float(fh - cy * fh / wh);
    stateOf(w).pressed = true;
    if (GameSession* game = stateOf(w).game) game->press(x, y);
}

std::optional<Key> keyOf(int glfwKey) {
    switch (glfwKey) {
    case GLFW_KEY_SPACE: return Key::Space;
    case GLFW_KEY_ENTER:
    case GLFW_KEY_KP_ENTER: return Key::Enter;
    case GLFW_KEY_ESCAPE: return Key::Escape;
    case GLFW_KEY_P: return Key::P;
    case GLFW_KEY_UP: return Key::Up;
    case GLFW_KEY_DOWN: return Key::Down;
    case GLFW_KEY_LEFT: return Key::Left;
    case GLFW_KEY_RIGHT: return Key::Right;
    default: return std::nullopt;
    }
}

// A key counts once, when it goes down; held keys do not repeat.
void onKey(GLFWwindow* w, int key, int, int action, int) {
    if (action != GLFW_PRESS) return;
    stateOf(w).pressed = true;
    GameSession* game = stateOf(w).game;
    if (std::optional<Key> k = keyOf(key); k && game) game->act(actionOf(*k));
}

// Every connected pad plays; each reports its buttons held, and a button counts when it goes down.
class Pads {
public:
    void poll(Engine& engine) {
        for (int j = GLFW_JOYSTICK_1; j <= GLFW_JOYSTICK_LAST; ++j) {
            GLFWgamepadstate pad;
            if (!glfwJoystickIsGamepad(j) || !glfwGetGamepadState(j, &pad)) continue;
            auto held = [&](int button) { return pad.buttons[button] == GLFW_PRESS; };
            PadEdges::Held now{held(GLFW_GAMEPAD_BUTTON_A), held(GLFW_GAMEPAD_BUTTON_START),
                               held(GLFW_GAMEPAD_BUTTON_DPAD_UP), held(GLFW_GAMEPAD_BUTTON_DPAD_DOWN),
                               held(GLFW_GAMEPAD_BUTTON_DPAD_LEFT), held(GLFW_GAMEPAD_BUTTON_DPAD_RIGHT)};
            for (PadButton b : edges_[j].update(now)) engine.act(actionOf(b));
        }
    }

private:
    PadEdges edges_[GLFW_JOYSTICK_LAST + 1];
};

void onFocus(GLFWwindow* w, int focused) { stateOf(w).focused = focused == GLFW_TRUE; }
void onIconify(GLFWwindow* w, int iconified) { stateOf(w).iconified = iconified == GLFW_TRUE; }

GLFWwindow* openWindow(int width, int height) {
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    // The shaders smooth their own edges: one sample per pixel is enough.
    glfwWindowHint(GLFW_SAMPLES, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    GLFWwindow* w = glfwCreateWindow(width, height, "Pop Dome", nullptr, nullptr);
    if (!w) {
        // Some drivers give GLES only through EGL.
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
        w = glfwCreateWindow(width, height, "Pop Dome", nullptr, nullptr);
    }
    return w;
}

// What a window shows: the game, or a replay playing on its own clock.
struct Shown {
    std::function<Engine&()> engine;
    std::function<void(double realSeconds)> advance;
    std::function<void(int width, int height)> resize;
    std::function<void()> leave;  // the window is minimised or loses the focus
};

class WindowApp {
public:
    WindowApp(GLFWwindow* w, Shown shown, render::GlRenderer& renderer)
        : window_(w), shown_(std::move(shown)), renderer_(renderer), pacer_(displayRate()) {}

    // Runs until the window closes or the game quits; with `capture`, stops after the first
    // picture and writes it.
    int run(const std::string& capture) {
        double last = glfwGetTime();
        while (!glfwWindowShouldClose(window_) && !shown_.engine().quitRequested()) {
            if (away()) {
                // The game does not run in the background: a running game pauses as its
                // pause button pauses it; wait for the window to come back, keeping its
                // picture, and do not count the time away.
                shown_.leave();
                glfwWaitEvents();
                present();
                last = glfwGetTime();
                continue;
            }
            glfwPollEvents();
            double now = glfwGetTime();
            followWindowSize();
            shown_.advance(now - last);
            last = now;
            if (!capture.empty()) return captureTo(capture);
            present();
            waitUntil(pacer_.next(now, !renderer_.lastFrame().sameAsLast));
        }
        return 0;
    }

private:
    static double displayRate() {
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
        return mode ? mode->refreshRate : 0;
    }

    // Presses that come meanwhile are taken in as they come and handled in the next frame,
    // which then comes at once.
    void waitUntil(double due) {
        WindowState& s = stateOf(window_);
        s.pressed = false;
        for (double left = due - glfwGetTime(); left > 0 && !s.pressed && !glfwWindowShouldClose(window_);
             left = due - glfwGetTime())
            glfwWaitEventsTimeout(left);
    }

    bool away() const {
        const WindowState& s = stateOf(window_);
        return (!s.focused || s.iconified) && !shown_.engine().runInBackground();
    }

    void followWindowSize() {
        glfwGetFramebufferSize(window_, &width_, &height_);
        Engine& e = shown_.engine();
        if (width_ > 0 && height_ > 0 && (width_ != e.width() || height_ != e.height())) shown_.resize(width_, height_);
    }

    void present() {
        followWindowSize();
        if (width_ <= 0 || height_ <= 0) return;
        renderer_.draw(shown_.engine(), width_, height_);
        glfwSwapBuffers(window_);
    }

    int captureTo(const std::string& path) {
        renderer_.draw(shown_.engine(), width_, height_);
        if (!render::writePng(render::readPixels(width_, height_), path)) {
            std::fprintf(stderr, "popdome: cannot write %s\n", path.c_str());
            return 1;
        }
        glfwSwapBuffers(window_);
        return 0;
    }

    GLFWwindow* window_;
    Shown shown_;
    render::GlRenderer& renderer_;
    FramePacer pacer_;
    int width_ = 0, height_ = 0;
};

// The game, with its pads, in whole frames of one length as its replays play them.
Shown theGame(GameSession& game) {
    auto ticks = std::make_shared<FrameTicks>();
    auto pads = std::make_shared<Pads>();
    return {[&game]() -> Engine& { return game.engine(); },
            [&game, ticks, pads](double seconds) {
                pads->poll(game.engine());
                for (int n = ticks->take(seconds); n > 0; --n) game.frame(FrameTicks::kTick);
            },
            [&game](int w, int h) { game.screen(w, h); }, [&game] { game.leave(); }};
}

// A replay at its own pace; its screen keeps the recorded size whatever the window's.
Shown theReplay(ReplayPlayer& player) {
    return {[&player]() -> Engine& { return player.engine(); }, [&player](double seconds) { player.advance(seconds); },
            [](int, int) {}, [] {}};
}

int showInWindow(GLFWwindow* w, const DesktopArgs& args, Shown shown, GameSession* game) {
    WindowState state{game, glfwGetWindowAttrib(w, GLFW_FOCUSED) == GLFW_TRUE};
    glfwSetWindowUserPointer(w, &state);
    glfwSetMouseButtonCallback(w, onMouseButton);
    glfwSetWindowFocusCallback(w, onFocus);
    glfwSetKeyCallback(w, onKey);
    glfwSetWindowIconifyCallback(w, onIconify);
    try {
        render::GlRenderer renderer({args.assetsDir, "", args.reducedMotion});
        return WindowApp(w, std::move(shown), renderer).run(args.capture);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "popdome: %s\n", e.what());
        return 1;
    }
}

int runInWindow(GLFWwindow* w, const DesktopArgs& args, const BeforeShowing& before) {
    glfwMakeContextCurrent(w);
    glfwSwapInterval(1);
    int fw, fh;
    glfwGetFramebufferSize(w, &fw, &fh);
    auto audio = std::make_shared<audio::OpenAlAudio>(audio::gameSounds);
    audio->open();
    auto game = startGame(args, fw, fh, audio);
    if (!game) return 1;
    if (before)
        if (int rc = before(*game); rc != 0) return rc;
    return showInWindow(w, args, theGame(*game), game.get());
}

int replayInWindow(GLFWwindow* w, const DesktopArgs& args) {
    glfwMakeContextCurrent(w);
    glfwSwapInterval(1);
    std::unique_ptr<ReplayPlayer> player = startReplay(args);
    if (!player) return 1;
    return showInWindow(w, args, theReplay(*player), nullptr);
}

}  // namespace

int windowMain(const DesktopArgs& args, const BeforeShowing& before) {
    glfwSetErrorCallback(rememberError);
    if (!glfwInit()) {
        std::fprintf(stderr, "popdome: no display to open a window on (%s)\n", lastGlfwError.c_str());
        return 1;
    }
    GLFWwindow* w = openWindow(args.width, args.height);
    if (!w) {
        std::fprintf(stderr, "popdome: cannot open an OpenGL ES 3 window (%s)\n", lastGlfwError.c_str());
        glfwTerminate();
        return 1;
    }
    int rc = args.replay.empty() ? runInWindow(w, args, before) : replayInWindow(w, args);
    glfwDestroyWindow(w);
    glfwTerminate();
    return rc;
}

}  // namespace pd::desktop
