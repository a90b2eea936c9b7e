#include "game/replay_player.h"

#include <type_traits>
#include <variant>

#include "game/game.h"
#include "house_ads/house_ads.h"

namespace pd {

ReplayPlayer::ReplayPlayer(Replay replay, std::string assetsDir, std::string language)
    : replay_(std::move(replay)),
      assetsDir_(std::move(assetsDir)),
      language_(std::move(language)),
      store_(std::make_shared<MemoryPrefsBackend>()),
      width_(replay_.width),
      height_(replay_.height),
      adsDelay_(replay_.adsDelay),
      adsFill_(replay_.adsFill) {
    store_->table_ = replay_.startStore;
    boot();
}

void ReplayPlayer::boot() {
    engine_.reset();
    EngineConfig cfg;
    cfg.assetsDir = assetsDir_;
    cfg.prefs = store_;
    // Each run of the app draws other random numbers, as the recording app's restarts did.
    cfg.seed = replay_.seed + runs_++ * 7919;
    cfg.ads = HouseAdService::fromAssets(assetsDir_, {.loadDelay = adsDelay_, .fillRate = adsFill_, .seed = cfg.seed});
    cfg.width = width_;
    cfg.height = height_;
    cfg.webBuild = replay_.web;
    cfg.version = POPDOME_VERSION;
    cfg.language = language_;
    engine_ = game::start(std::move(cfg));
    engine_->frame(0);
}

double ReplayPlayer::nextLength() const {
    const ReplayEvent& e = replay_.events[next_];
    return e.kind == ReplayEvent::Kind::Frames ? e.seconds : 0;
}

void ReplayPlayer::playOne() {
    const ReplayEvent& e = replay_.events[next_];
    auto done = [this] {
        ++next_;
        framesIntoEvent_ = 0;
    };
    switch (e.kind) {
    case ReplayEvent::Kind::Frames:
        engine_->frame(e.seconds);
        ++frames_;
        if (++framesIntoEvent_ >= e.count) done();
        return;
    case ReplayEvent::Kind::Press:
        engine_->press(e.x, e.y);
        ++presses_;
        break;
    case ReplayEvent::Kind::Action: engine_->act(e.action); break;
    case ReplayEvent::Kind::Leave: game::pauseOnLeaving(*engine_); break;
    case ReplayEvent::Kind::Restart: boot(); break;
    case ReplayEvent::Kind::Screen:
        width_ = e.width;
        height_ = e.height;
        engine_->setScreenSize(e.width, e.height);
        break;
    case ReplayEvent::Kind::Pref:
        std::visit([&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int32_t>) engine_->prefs().setInt(e.key, v);
            else if constexpr (std::is_same_v<T, float>) engine_->prefs().setFloat(e.key, v);
            else engine_->prefs().setString(e.key, v);
        }, e.value);
        break;
    case ReplayEvent::Kind::HouseAds:
        // From the next run of the app on, as the recording app's house ads changed.
        adsDelay_ = e.delay;
        adsFill_ = e.fill;
        break;
    }
    done();
}

void ReplayPlayer::advance(double seconds) {
    budget_ += seconds;
    while (!finished() && nextLength() <= budget_) {
        budget_ -= nextLength();
        playOne();
    }
}

void ReplayPlayer::playUntil(size_t event) {
    while (next_ < event && !finished()) playOne();
    budget_ = 0;
}

}  // namespace pd
