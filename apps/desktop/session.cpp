#include "desktop/session.h"

#include <cstdio>
#include <fstream>
#include <iostream>

#include "headless/scenario.h"
#include "platform/ads/link_opener.h"

namespace pd::desktop {

std::unique_ptr<GameDriver> startGame(const DesktopArgs& args, int width, int height,
                                      std::shared_ptr<AudioDevice> audio) {
    DriverOptions o;
    o.assetsDir = args.assetsDir;
    o.prefsPath = args.prefsPath;
    o.seed = args.seed;
    o.diagnostics = args.diagnostics;
    o.width = width;
    o.height = height;
    o.audio = std::move(audio);
    o.openLink = [](const std::string& url) {
        if (!openInDesktopBrowser(url)) std::fprintf(stderr, "popdome: could not start xdg-open to open a link\n");
    };
    try {
        return std::make_unique<GameDriver>(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "popdome: %s\n", e.what());
        return nullptr;
    }
}

int runScript(GameDriver& driver, const std::string& path) {
    std::ifstream script(path);
    if (!script) {
        std::fprintf(stderr, "popdome: cannot read script %s\n", path.c_str());
        return 2;
    }
    try {
        ScenarioRunner runner(driver, std::cout);
        ScenarioResult r = runner.run(script, path);
        if (!r.error.empty()) return 2;
        return r.failedExpectations ? 1 : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "popdome: %s\n", e.what());
        return 2;
    }
}

}  // namespace pd::desktop
