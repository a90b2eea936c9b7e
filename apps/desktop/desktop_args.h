#pragma once
// The desktop program's command line.
#include <cstdint>
#include <optional>
#include <string>

namespace pd::desktop {

struct DesktopArgs {
    std::string assetsDir;
    std::string prefsPath;   // the player's store unless given
    std::string script;      // a scenario run before the window shows the game, or before a screenshot
    std::string screenshot;  // render offscreen into this PNG and exit
    std::string capture;     // windowed: write the window's first picture after the script and exit
    std::string replay;      // windowed: play this replay instead of the game
    uint64_t seed = 1;
    bool reducedMotion = false;  // the water stands still
    bool diagnostics = false;    // draw the diagnostic label
    std::string language;        // --lang, or the system's locale
    int width = 390, height = 844;
};

constexpr const char* kUsage =
    "usage: popdome [--size W H] [--prefs PATH] [--seed N] [--script FILE] [--capture FILE] [--reduced-motion]\n"
    "                [--diagnostics] [--lang CODE]\n"
    "       popdome --replay FILE [--size W H] [--reduced-motion]\n"
    "       popdome --screenshot FILE [--size W H] [--script FILE] [--prefs PATH] [--seed N] [--reduced-motion]\n"
    "                [--diagnostics] [--lang CODE]\n"
    "       popdome --headless --script FILE [--prefs PATH] [--seed N] [--size W H] [--web] [--diagnostics]\n"
    "                [--lang CODE]\n"
    "       popdome --headless --replay FILE --check\n"
    "       popdome --version\n"
    "Every form takes --assets DIR (default: ../share/popdome beside the program).\n";

// Empty when the arguments are not understood.
std::optional<DesktopArgs> parseArgs(int argc, char** argv);

}  // namespace pd::desktop
