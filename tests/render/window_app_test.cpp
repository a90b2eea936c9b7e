// The desktop program itself: in a window under a virtual X server, and with no display at all.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "desktop/frame_pacer.h"
#include "headless/driver.h"
#include "render/render_fixture.h"

// Last: Xlib's macros (None, Status, True...) would reach into the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace pd::testing {
namespace {

namespace fs = std::filesystem;

struct Ran {
    int status;
    std::string output;  // stdout and stderr
};

Ran run(const std::string& command) {
    Ran r{-1, ""};
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf;
    while (size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
    int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

fs::path scratch(const std::string& name) {
    return fs::temp_directory_path() / ("popdome_window_" + std::to_string(::getpid()) + "_" + name);
}

fs::path script(const std::string& name, const std::string& text) {
    fs::path p = scratch(name + ".scenario");
    std::ofstream(p) << text;
    return p;
}

TEST(WindowApp, WithNoDisplayItSaysSoInOneLineAndFails) {
    Ran r = run("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(POPDOME_APP) + " --prefs :memory:");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("popdome: no display"), std::string::npos) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
}

// Under xvfb-run: the window shows the game, and a scripted press on the start button is seen.
TEST(WindowApp, AScriptedPressOnStartIsSeenInTheWindow) {
    if (run("command -v xvfb-run").status != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string before = "wait 2\n", after = "wait 2\npress btStart\nwait 1\n";
    auto capture = [&](const std::string& name, const std::string& text) {
        fs::path png = scratch(name + ".png");
        // The window's driver is unloaded at exit, so a leak check would blame Mesa's lasting
        // allocations on an unknown module; the renderer's own leaks are checked in this process.
        Ran r = run("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1024x1024x24' " + std::string(POPDOME_HEADLESS) +
                    " --prefs :memory: --size 390 844 --script " + script(name, text).string() + " --capture " + png.string());
        EXPECT_EQ(r.status, 0) << r.output;
        render::Image img = render::readImage(png.string());
        fs::remove(png);
        fs::remove(scratch(name + ".scenario"));
        return img;
    };
    render::Image begin = capture("begin", before), help = capture("help", after);
    ASSERT_EQ(begin.width, 390);
    ASSERT_EQ(help.height, 844);

    // The same presses headless tell where things are.
    GameDriver game({});
    std::istringstream lines(after);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("wait", 0) == 0) game.wait(std::stod(line.substr(5)));
        else game.press(line.substr(6));
    }
    Camera& cam = *game.engine().mainCameraComponent();
    GameObject* flyOnHelp = game.find("flyHead_OnHelp");  // the red head stands out on every begin screen
    ASSERT_NE(flyOnHelp, nullptr);
    Vec3 p = cam.worldToScreenPoint(flyOnHelp->transform().position(), 390, 844);
    render::Rgba b = begin.at(int(p.x), int(p.y)), h = help.at(int(p.x), int(p.y));
    EXPECT_GT(difference(b, h), 120) << str(b) << " then " << str(h);
}

// A click on the interstitial opens its link in the desktop's browser: here a stand-in
// xdg-open on the PATH that writes down what it was given.
TEST(WindowApp, AClickOnTheInterstitialOpensItsLink) {
    if (run("command -v xvfb-run").status != 0) GTEST_SKIP() << "xvfb-run is not installed";
    fs::path bin = scratch("bin"), seen = scratch("seen");
    fs::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > " << seen.string() << "\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    std::string scenario = std::string(POPDOME_TEST_DATA) + "/../scenarios/second_interlude_interstitial.scenario";
    Ran r = run("PATH=" + bin.string() + ":$PATH ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1024x1024x24' " +
                std::string(POPDOME_HEADLESS) + " --prefs :memory: --size 390 844 --script " + scenario + " --capture " +
                scratch("ad.png").string());
    fs::remove(scratch("ad.png"));
    EXPECT_EQ(r.status, 0) << r.output;
    std::string opened;
    for (int i = 0; i < 200 && opened.empty(); ++i) {
        std::ifstream in(seen);
        std::getline(in, opened, '\0');
        if (opened.empty()) ::usleep(10000);
    }
    fs::remove_all(bin);
    fs::remove(seen);
    EXPECT_EQ(opened.rfind("1\nhttps://example.com/popdome", 0), 0u) << opened;
}

// A virtual X server of the test's own, and a connection to it: the test acts on the game's
// window as a window manager or another program would.
class XServer {
public:
    XServer() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x1024x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // Xvfb writes the number of the display it took once it accepts connections.
        std::string number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
        if (!name_.empty()) display_ = XOpenDisplay(name_.c_str());
    }
    ~XServer() {
        if (display_) XCloseDisplay(display_);
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    Display* display() const { return display_; }
    const std::string& name() const { return name_; }

    // The top-level window of that title once it is shown.
    std::optional<Window> shownWindow(const std::string& title) const {
        ::Window root, parent, *children = nullptr;
        unsigned count = 0;
        std::optional<Window> found;
        if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return found;
        for (unsigned i = 0; i < count && !found; ++i) {
            char* name = nullptr;
            XWindowAttributes a;
            if (XFetchName(display_, children[i], &name) && name && title == name &&
                XGetWindowAttributes(display_, children[i], &a) && a.map_state == IsViewable)
                found = children[i];
            if (name) XFree(name);
        }
        if (children) XFree(children);
        return found;
    }

    // The focus a window manager gives a window it shows.
    void focus(Window w) const {
        XSetInputFocus(display_, w, RevertToParent, CurrentTime);
        XFlush(display_);
    }

    // A key pressed and released on the keyboard, seen by the window in focus.
    void pressKey(KeySym key) const {
        KeyCode code = XKeysymToKeycode(display_, key);
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        XFlush(display_);
    }

    // Another program's window takes the keyboard focus.
    void focusAnotherWindow() const {
        Window other = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 900, 900, 20, 20, 0, 0, 0);
        XSelectInput(display_, other, StructureNotifyMask);
        XMapWindow(display_, other);
        for (XEvent e; XWindowEvent(display_, other, StructureNotifyMask, &e), e.type != MapNotify;) {
        }
        XSetInputFocus(display_, other, RevertToParent, CurrentTime);
        XFlush(display_);
    }

    // What a window manager does when the player minimises a window.
    void minimise(Window w) const {
        Atom state = XInternAtom(display_, "WM_STATE", False);
        long iconic[2] = {IconicState, 0};
        XChangeProperty(display_, w, state, state, 32, PropModeReplace, reinterpret_cast<unsigned char*>(iconic), 2);
        XFlush(display_);
    }

private:
    pid_t pid_ = -1;
    std::string name_;
    Display* display_ = nullptr;
};

// The game in its window on `display`, stopped when this goes.
class WindowedGame {
public:
    WindowedGame(const std::string& display, const std::vector<std::string>& args) {
        pid_ = ::fork();
        if (pid_ != 0) return;
        ::setenv("DISPLAY", display.c_str(), 1);
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);  // see AScriptedPressOnStartIsSeenInTheWindow
        std::vector<char*> argv{const_cast<char*>(POPDOME_APP)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(POPDOME_APP, argv.data());
        ::_exit(127);
    }
    ~WindowedGame() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;

private:
    pid_t pid_ = -1;
};

// A value in the store on disk as another reader sees it while the game holds it; "" when none.
std::string storedValue(const fs::path& store, const std::string& key) {
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &q, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(q, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(q) == SQLITE_ROW && sqlite3_column_text(q, 0))
                value = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        }
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return value;
}

bool within(double seconds, const std::function<bool()>& done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The window's own callbacks, fed by the X server as a player's desktop would feed them: a
// game running in the window pauses when the window loses the focus or is minimised, as its
// pause button pauses it, and the snapshot is on disk.
TEST(WindowApp, AGameInAWindowThatLosesTheFocusOrIsMinimisedPausesWithItsSnapshotStored) {
    if (run("command -v Xvfb").status != 0) GTEST_SKIP() << "Xvfb is not installed";
    const std::pair<const char*, std::function<void(const XServer&, Window)>> leavings[] = {
        {"another window takes the focus", [](const XServer& x, Window) { x.focusAnotherWindow(); }},
        {"the window is minimised", [](const XServer& x, Window w) { x.minimise(w); }},
    };
    for (const auto& [what, leave] : leavings) {
        SCOPED_TRACE(what);
        fs::path dir = scratch("leaving");
        fs::create_directories(dir);
        fs::path store = dir / "store.db";
        XServer x;
        ASSERT_NE(x.display(), nullptr) << "no virtual X server";
        WindowedGame game(x.name(), {"--prefs", store.string(), "--size", "390", "844"});
        std::optional<Window> window;
        ASSERT_TRUE(within(20, [&] { return (window = x.shownWindow("Pop Dome")).has_value(); }));
        x.focus(*window);
        // The player starts a game from the keyboard: Enter on START, then Enter on the help screen.
        ASSERT_TRUE(within(20, [&] { return storedValue(store, "game_status") == "onBegin"; }));
        std::this_thread::sleep_for(std::chrono::seconds(1));
        x.pressKey(XK_Return);
        ASSERT_TRUE(within(20, [&] { return storedValue(store, "game_status") == "onHelp"; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        x.pressKey(XK_Return);
        ASSERT_TRUE(within(20, [&] { return storedValue(store, "game_status") == "onRun"; }));
        // Shown and focused, the game plays on in its window.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ASSERT_EQ(storedValue(store, "game_status"), "onRun");

        leave(x, *window);
        // The pause writes its state first and the bubbles' snapshot after it: wait for the whole.
        EXPECT_TRUE(within(10, [&] {
            return storedValue(store, "game_status") == "onPause" && !storedValue(store, "sostoyanie_bubs_arr").empty();
        }));
        EXPECT_EQ(storedValue(store, "paused"), "true");
        EXPECT_EQ(storedValue(store, "sostoyanie_bubbles_are_present"), "3");
        EXPECT_NE(storedValue(store, "sostoyanie_bubs_arr"), "");
        fs::remove_all(dir);
    }
}

}  // namespace
}  // namespace pd::testing

TEST(FramePacer, FramesComeAtTheDisplayRateOrHalfOfItAndALateOrEarlyOneSetsTheBeat) {
    pd::desktop::FramePacer pacer(50);  // 20 ms a frame
    EXPECT_DOUBLE_EQ(pacer.next(1.000, true), 1.000);  // the first frame is due at once
    EXPECT_DOUBLE_EQ(pacer.next(1.000, true), 1.020);
    EXPECT_DOUBLE_EQ(pacer.next(1.020, false), 1.060);  // only the water moves: half the rate
    EXPECT_DOUBLE_EQ(pacer.next(1.030, true), 1.050);   // a press cut the wait short
    EXPECT_DOUBLE_EQ(pacer.next(1.200, true), 1.200);   // late: due now, not five frames at once
    EXPECT_DOUBLE_EQ(pacer.next(1.200, true), 1.220);
    pd::desktop::FramePacer unknownRate(0);
    unknownRate.next(1, true);
    EXPECT_DOUBLE_EQ(unknownRate.next(1, true), 1 + 1.0 / 60);
}
