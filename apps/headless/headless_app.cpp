#include "headless/headless_app.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>

#include "headless/autopilot.h"
#include "headless/scenario.h"
#include "platform/prefs/sqlite_prefs.h"

namespace pd {

namespace {

constexpr const char* kUsage =
    "usage: popdome --headless --script FILE [--prefs PATH] [--seed N] [--size W H] [--web]\n"
    "       popdome --headless --autopilot [--games N] [--seed S] [--level Day|Night] [--never-tap]\n";

struct Args {
    std::string script;
    DriverOptions driver;
    bool autopilot = false;
    AutopilotOptions pilot;
};

// The autopilot's own options; false when `s` is not one of them or its value is bad.
bool parsePilot(const std::string& s, const std::function<const char*()>& next, Args& a, bool& known) {
    known = true;
    if (s == "--autopilot") {
        a.autopilot = true;
    } else if (s == "--never-tap") {
        a.pilot.neverTap = true;
    } else if (s == "--games") {
        const char* v = next();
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

bool parse(int argc, char** argv, Args& a) {
    a.driver.prefsPath = SqlitePrefsBackend::defaultPath();
    for (int i = 1; i < argc; ++i) {
        std::string s = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (s == "--headless") continue;
        bool known = false;
        if (!parsePilot(s, next, a, known)) return false;
        if (known) continue;
        if (s == "--web") {
            a.driver.webBuild = true;
        } else if (s == "--script" || s == "--prefs" || s == "--seed" || s == "--assets") {
            const char* v = next();
            if (!v) return false;
            if (s == "--script") a.script = v;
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
    a.pilot.seed = a.driver.seed;
    a.pilot.assetsDir = a.driver.assetsDir;
    return a.autopilot ? a.script.empty() : !a.script.empty();
}

}  // namespace

int headlessMain(int argc, char** argv) {
    Args args;
    if (!parse(argc, argv, args)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (args.autopilot) {
        try {
            runAutopilot(args.pilot, std::cout);
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "popdome: %s\n", e.what());
            return 2;
        }
    }
    std::ifstream script(args.script);
    if (!script) {
        std::fprintf(stderr, "popdome: cannot read script %s\n", args.script.c_str());
        return 2;
    }
    try {
        GameDriver driver(args.driver);
        ScenarioRunner runner(driver, std::cout);
        ScenarioResult r = runner.run(script, args.script);
        if (!r.error.empty()) return 2;
        return r.failedExpectations ? 1 : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "popdome: %s\n", e.what());
        return 2;
    }
}

}  // namespace pd
