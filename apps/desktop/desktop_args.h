#pragma once
// The desktop program's command line.
#include <cstdint>
#include <optional>
#include <string>

namespace pd::desktop {

struct DesktopArgs {
    std::string assetsDir;
    std::string prefsPath;   // the player's store unless given
    // The harness's own (popdome-headless): a scenario played before the game is shown, a
    // picture rendered offscreen, the window's first picture.
    std::string script, screenshot, capture;
    std::string replay;      // windowed: play this replay instead of the game
    uint64_t seed = 1;
    bool reducedMotion = false;  // the water stands still
    bool diagnostics = false;    // draw the diagnostic label
    std::string language;        // --lang, or the system's locale
    int width = 390, height = 844;
};

constexpr const char* kUsage =
    "usage: popdome [--size W H] [--prefs PATH] [--seed N] [--reduced-motion] [--diagnostics] [--lang CODE]\n"
    "       popdome --replay FILE [--size W H] [--reduced-motion]\n"
    "       popdome --version\n"
    "Every form takes --assets DIR (default: ../share/popdome beside the program).\n"
    "popdome-headless plays the game from scripts, by the autopilot and for pictures (popdome-headless --help).\n";

// Empty when the arguments are not understood. Only the harness takes --script, --screenshot
// and --capture.
std::optional<DesktopArgs> parseArgs(int argc, char** argv, bool harness = false);

}  // namespace pd::desktop
