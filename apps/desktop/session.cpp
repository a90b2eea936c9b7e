/*
 * Builds a ready game or replay from the parsed arguments, for the window and for the offscreen
 * picture alike. Failures while building are caught here, printed to stderr and turned into a null
 * pointer, so callers only test the result.
 */
#include "desktop/session.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "desktop/pictures_share.h"
#include "game/game.h"
#include "house_ads/link_opener.h"
#include "sqlite/sqlite_prefs.h"

namespace pd::desktop {

std::unique_ptr<GameSession> startGame(const DesktopArgs& args, int width, int height,
                                       std::shared_ptr<AudioDevice> audio) {
    SessionOptions o;
    o.assetsDir = args.assetsDir;
    // With ":memory:" openStore stays unset and no database is opened. Otherwise the path is
    // copied into the lambda, which therefore does not depend on args living on.
    if (args.prefsPath != ":memory:")
        o.openStore = [path = args.prefsPath] { return std::make_shared<SqlitePrefsBackend>(path); };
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
    // Best runs follow the store: in memory beside an in-memory one, else in the folder that holds
    // the file, so /a/b/prefs.db gives /a/b.
    if (args.prefsPath == ":memory:") o.bestRuns = std::make_shared<MemoryBestRunStore>();
    else o.bestRuns = std::make_shared<FileBestRunStore>(std::filesystem::path(args.prefsPath).parent_path().string());
    o.share = std::make_shared<PicturesShareService>(picturesFolder(), args.assetsDir);
    try {
        return std::make_unique<GameSession>(std::move(o));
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
        // A replay that names no version is let through; one that names another version is refused
        // before the player is built.
        if (!replay.version.empty() && replay.version != POPDOME_VERSION) {
            std::fprintf(stderr, "popdome: %s was made by version %s; this is %s\n", args.replay.c_str(),
                         replay.version.c_str(), POPDOME_VERSION);
            return nullptr;
        }
        // The replay is moved away here, so its version has to be read before this line.
        return std::make_unique<ReplayPlayer>(std::move(replay), args.assetsDir, args.language);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "popdome: %s\n", e.what());
        return nullptr;
    }
}

}  // namespace pd::desktop
