#include "game/game_session.h"

#include "game/game.h"

namespace pd {

namespace {
// The start of a run's own recording: its seed and its house ads.
Replay recordingHeader(const SessionOptions& o, uint64_t seed) {
    Replay r;
    r.seed = seed;
    r.adsDelay = o.adsDelay;
    r.adsFill = o.adsFill;
    return r;
}
}  // namespace

GameSession::GameSession(SessionOptions options) : options_(std::move(options)) {
    if (!options_.openStore) {
        auto store = std::make_shared<MemoryPrefsBackend>();
        store->table_ = options_.initialStore;
        memoryStore_ = store;
    }
    boot();
}

void GameSession::boot() {
    engine_.reset();  // the old run closes its store before the new one opens it
    houseAds_.reset();
    EngineConfig cfg;
    cfg.assetsDir = options_.assetsDir;
    cfg.prefs = memoryStore_ ? memoryStore_ : options_.openStore();
    cfg.audio = options_.audio;
    // Each run of the app draws other random numbers, as a real restart would.
    cfg.seed = options_.seed + runs_++ * 7919;
    if (options_.booting) options_.booting(options_, cfg.seed, cfg.prefs->load());
    if (options_.ads) {
        cfg.ads = options_.ads();
    } else {
        houseAds_ = HouseAdService::fromAssets(
            options_.assetsDir, {.loadDelay = options_.adsDelay, .fillRate = options_.adsFill, .seed = cfg.seed});
        if (options_.openLink) houseAds_->setLinkOpener(options_.openLink);
        cfg.ads = houseAds_;
    }
    cfg.width = options_.width;
    cfg.height = options_.height;
    cfg.webBuild = options_.webBuild;
    cfg.diagnostics = options_.diagnostics;
    cfg.safeInsets = options_.safeInsets;
    cfg.openLink = options_.openLink;
    cfg.language = options_.language;
    cfg.version = POPDOME_VERSION;
    cfg.bestRuns = options_.bestRuns;
    cfg.share = options_.share;
    uint64_t seed = cfg.seed;
    engine_ = game::start(std::move(cfg));
    if (options_.record) engine_->startRecording(recordingHeader(options_, seed));
    engine_->frame(0);
}

void GameSession::leave() { game::pauseOnLeaving(*engine_); }

void GameSession::screen(int width, int height) {
    options_.width = width;
    options_.height = height;
    engine_->setScreenSize(width, height);
}

void GameSession::setSafeInsets(SafeInsets insets) {
    options_.safeInsets = insets;
    engine_->setSafeInsets(insets);
}

}  // namespace pd
