// The desktop program itself: in a window under a virtual X server, and with no display at all.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "desktop/frame_pacer.h"
#include "headless/driver.h"
#include "render/render_fixture.h"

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
