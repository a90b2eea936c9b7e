/*
 * Turns the command line into one of three modes, a script, the autopilot or a replay, and runs it
 * against the game. Each word is offered to the autopilot options, then to the replay and ad
 * options, then to the shared ones, and modesAgree judges the combination at the end. With
 * --record a recorder serves as the tape, and its file is written after the run. Exit status 1
 * means a replay that ended differently or a store in use, 2 bad arguments or another error; a
 * script supplies its own.
 */
#include "headless/headless_app.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <iostream>
#include <string>

#include "headless/autopilot.h"
#include "game/install_layout.h"
#include "headless/replay.h"
#include "headless/scenario.h"
#include "sqlite/sqlite_prefs.h"

namespace pd {

// The extern declaration in the header gives this const pointer external linkage, which the
// picture forms need to print it too.
const char* const kHeadlessUsage =
    "usage: popdome-headless --script FILE [--prefs PATH] [--seed N] [--size W H] [--web] [--diagnostics]\n"
    "                        [--lang CODE] [--ads-delay SECONDS] [--ads-fill RATE] [--record FILE]\n"
    "       popdome-headless --autopilot [--games N] [--seed S] [--level Day|Night]\n"
    "                        [--human | --never-tap] [--json] [--record FILE (with --games 1)]\n"
    "       popdome-headless --replay FILE [--check]\n"
    "       popdome-headless --screenshot FILE [--script FILE] [--size W H] [--prefs PATH] [--seed N]\n"
    "                        [--reduced-motion] [--diagnostics] [--lang CODE]\n"
    "       popdome-headless --capture FILE [--script FILE] [--size W H] [--prefs PATH] [--seed N]\n"
    "                        [--reduced-motion] [--diagnostics] [--lang CODE]   (in a window)\n"
    "Every form takes --assets DIR (default: ../share/popdome beside the program).\n";

namespace {

struct Args {
    std::string script;
    std::string record, replay;
    DriverOptions driver;
    bool autopilot = false, json = false, check = false;
    int bots = 0;  // how many of --human and --never-tap were given
    AutopilotOptions pilot;
};

// The autopilot's own options; false when `s` is not one of them or its value is bad.
bool parsePilot(const std::string& s, const std::function<const char*()>& next, Args& a, bool& known) {
    // The two answers are separate: a word of another group returns true with `known` false, so
    // parse goes on to the next group, while a false result means a bad or missing value and ends
    // the parse.
    known = true;
    if (s == "--autopilot") {
        a.autopilot = true;
    } else if (s == "--never-tap" || s == "--human") {
        a.pilot.bot = s == "--human" ? Bot::Human : Bot::NeverTap;
        // Counted rather than flagged, so modesAgree can refuse two bot options, even the same one
        // twice.
        ++a.bots;
    } else if (s == "--json") {
        a.json = true;
    } else if (s == "--games") {
        const char* v = next();
        // atoi gives 0 for text that is no number, so that fails the same test as a missing value.
        a.pilot.games = v ? std::atoi(v) : 0;
        return a.pilot.games > 0;
    } else if (s == "--level") {
        const char* v = next();
        if (!v) return false;
        a.pilot.level = v;
        return a.pilot.level == "Day" || a.pilot.level == "Night";
    } else {
        known = false;
    }
    return true;
}

// Replay and house-ad options; false when `s` is not one of them or its value is bad.
bool parseReplayAndAds(const std::string& s, const std::function<const char*()>& next, Args& a, bool& known) {
    known = s == "--record" || s == "--replay" || s == "--ads-delay" || s == "--ads-fill";
    if (!known) return true;
    const char* v = next();
    if (!v) return false;
    if (s == "--record") {
        a.record = v;
    } else if (s == "--replay") {
        a.replay = v;
    } else {
        char* end = nullptr;
        double x = std::strtod(v, &end);
        // Text left over after the number, as in "2s", is refused. Writing !(x >= 0) also refuses
        // NaN, which x < 0 would let through. The fill rate must lie between 0 and 1.
        if (*end || !(x >= 0) || (s == "--ads-fill" && x > 1)) return false;
        (s == "--ads-delay" ? a.driver.adsDelay : a.driver.adsFill) = x;
    }
    return true;
}

// Exactly one mode; a recording of the autopilot holds one game.
bool modesAgree(const Args& a) {
    // Each term is 0 or 1, so the sum counts the modes given; an empty path counts as not given.
    int modes = !a.script.empty() + a.autopilot + !a.replay.empty();
    if (modes != 1 || a.bots > 1) return false;
    if (!a.record.empty() && !a.replay.empty()) return false;
    if (a.check && a.replay.empty()) return false;
    // So --autopilot --games 3 --record FILE is refused, while a script can be recorded freely.
    return a.record.empty() || !a.autopilot || a.pilot.games == 1;
}

bool parse(int argc, char** argv, Args& a) {
    // Replaces the in-memory default of DriverOptions, so a script runs on the store at the
    // default path unless --prefs names another. Passing :memory: to --prefs gets the in-memory
    // store back.
    a.driver.prefsPath = SqlitePrefsBackend::defaultPath();
    for (int i = 1; i < argc; ++i) {
        std::string s = argv[i];
        // Moves `i` past the value so the loop does not read it as an option. Whatever follows is
        // taken, even a word that starts with dashes; null means the line has ended.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        // A replay played headless is always checked against its recorded end; the word says so.
        if (s == "--check") {
            a.check = true;
            continue;
        }
        bool known = false;
        if (!parsePilot(s, next, a, known)) return false;
        if (known) continue;
        if (!parseReplayAndAds(s, next, a, known)) return false;
        if (known) continue;
        if (s == "--web") {
            a.driver.webBuild = true;
        } else if (s == "--diagnostics") {
            a.driver.diagnostics = true;
        } else if (s == "--script" || s == "--prefs" || s == "--seed" || s == "--assets" || s == "--lang") {
            const char* v = next();
            if (!v) return false;
            if (s == "--script") a.script = v;
            else if (s == "--lang") a.driver.language = pickLanguage({v});
            else if (s == "--prefs") a.driver.prefsPath = v;
            else if (s == "--assets") a.driver.assetsDir = v;
            else a.driver.seed = std::strtoull(v, nullptr, 10);
        } else if (s == "--size") {
            const char* w = next();
            const char* h = next();
            if (!w || !h) return false;
            a.driver.width = std::atoi(w);
            a.driver.height = std::atoi(h);
            if (a.driver.width <= 0 || a.driver.height <= 0) return false;
        } else {
            return false;
        }
    }
    // Copied after the loop, so --seed and --assets reach the autopilot wherever they stand on the
    // line.
    a.pilot.seed = a.driver.seed;
    a.pilot.assetsDir = a.driver.assetsDir;
    return modesAgree(a);
}

bool writeRecording(const ReplayRecorder& recorder, const std::string& path) {
    std::ofstream out(path);
    out << formatReplay(recorder.replay());
    // Flushing here brings out write errors before success is reported; a file that failed to open
    // ends up here too.
    if (out.flush()) return true;
    std::fprintf(stderr, "popdome: cannot write the replay %s\n", path.c_str());
    return false;
}

int runReplay(const Args& args) {
    std::ifstream in(args.replay);
    if (!in) {
        std::fprintf(stderr, "popdome: cannot read replay %s\n", args.replay.c_str());
        return 2;
    }
    Replay replay = parseReplay(in, args.replay);
    // A replay that names no version is let through; one that does must match exactly.
    if (!replay.version.empty() && replay.version != POPDOME_VERSION) {
        std::fprintf(stderr, "popdome: %s was made by version %s; this is %s\n", args.replay.c_str(),
                     replay.version.c_str(), POPDOME_VERSION);
        return 2;
    }
    ReplayCheck check = playReplay(replay, args.driver.assetsDir);
    for (const std::string& d : check.differences) std::cout << "DIFFERS " << d << "\n";
    std::cout << "replay " << args.replay << ": " << check.frames << " frames, " << check.presses << " presses, "
              << (check.same() ? "same end state" : "a different end state") << "\n";
    return check.same() ? 0 : 1;
}

int runScript(const Args& args, DriverTape* tape) {
    DriverOptions options = args.driver;
    options.tape = tape;
    // The driver is built only when the script runner asks for it, and dies when this function
    // returns. Its destructor closes the tape, so the recorder holds the end state before
    // headlessMain writes the file.
    std::optional<GameDriver> driver;
    return runScriptFile(args.script, [&]() -> GameDriver& { return driver.emplace(options); }, std::cout);
}

}  // namespace

int headlessMain(int argc, char** argv) {
    // Looked for ahead of parsing, so --help works even beside options that would be refused.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--help") {
            std::fputs(kHeadlessUsage, stdout);
            return 0;
        }
    Args args;
    if (!parse(argc, argv, args)) {
        std::fputs(kHeadlessUsage, stderr);
        return 2;
    }
    // An empty answer means nothing is missing; otherwise it is the message to print.
    if (std::string why = missingAssets(args.driver.assetsDir); !why.empty()) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 2;
    }
    try {
        if (!args.replay.empty()) return runReplay(args);
        ReplayRecorder recorder;
        DriverTape* tape = args.record.empty() ? nullptr : &recorder;
        int status = 0;
        if (args.autopilot) {
            args.pilot.tape = tape;
            runAutopilot(args.pilot, std::cout, args.json);
        } else {
            status = runScript(args, tape);
        }
        // A script that ends with a failing status is still written out, and a failed write
        // replaces that status with 2.
        if (tape && !writeRecording(recorder, args.record)) return 2;
        return status;
    } catch (const StoreInUse& e) {
        // This handler stands before the general one so that a store in use exits with 1 rather
        // than 2.
        std::fprintf(stderr, "popdome: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "popdome: %s\n", e.what());
        return 2;
    }
}

}  // namespace pd
