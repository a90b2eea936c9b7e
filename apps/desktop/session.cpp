#include "desktop/session.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "desktop/pictures_share.h"
#include "game/game.h"
#include "headless/scenario.h"
#include "house_ads/link_opener.h"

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
    o.language = args.language;
    o.audio = std::move(audio);
    o.openLink = [](const std::string& url) {
        if (!openInDesktopBrowser(url)) std::fprintf(stderr, "popdome: could not start xdg-open to open a link\n");
    };
    // The player's app keeps its best runs beside its store, and shares into the pictures folder.
    o.record = true;
    if (args.prefsPath == ":memory:") o.bestRuns = std::make_shared<MemoryBestRunStore>();
    else o.bestRuns = std::make_shared<FileBestRunStore>(std::filesystem::path(args.prefsPath).parent_path().string());
    o.share = std::make_shared<PicturesShareService>(picturesFolder(), args.assetsDir);
    try {
        return std::make_unique<GameDriver>(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "popdome: %s\n", e.what());
        return nullptr;
    }
}

std::unique_ptr<ReplayPlayer> startReplay(const DesktopArgs& args) {
    std::ifstream in(args.replay);
    if (!in) {
        std::fprintf(stderr, "popdome: cannot read replay %s\n", args.replay.c_str());
        return nullptr;
    }
    try {
        Replay replay = parseReplay(in, args.replay);
        if (!replay.version.empty() && replay.version != POPDOME_VERSION) {
            std::fprintf(stderr, "popdome: %s was made by version %s; this is %s\n", args.replay.c_str(),
                         replay.version.c_str(), POPDOME_VERSION);
            return nullptr;
        }
        return std::make_unique<ReplayPlayer>(std::move(replay), args.assetsDir, args.language);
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
