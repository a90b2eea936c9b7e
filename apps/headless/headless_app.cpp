#include "headless/headless_app.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "headless/scenario.h"
#include "platform/prefs/sqlite_prefs.h"

namespace pd {

namespace {

constexpr const char* kUsage =
    "usage: popdome --headless --script FILE [--prefs PATH] [--seed N] [--size W H] [--web]\n";

struct Args {
    std::string script;
    DriverOptions driver;
};

bool parse(int argc, char** argv, Args& a) {
    a.driver.prefsPath = SqlitePrefsBackend::defaultPath();
    for (int i = 1; i < argc; ++i) {
        std::string s = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (s == "--headless") continue;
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
    return !a.script.empty();
}

}  // namespace

int headlessMain(int argc, char** argv) {
    Args args;
    if (!parse(argc, argv, args)) {
        std::fputs(kUsage, stderr);
        return 2;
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
