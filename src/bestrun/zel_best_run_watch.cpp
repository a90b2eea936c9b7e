#include "bestrun/zel_best_run_watch.h"

#include "bestrun/best_run.h"
#include "bestrun/zel_turn_place.h"
#include "game/game.h"
#include "state/keys.h"
#include "state/scene_steps.h"
#include "state/sound_setting.h"

namespace pd {

namespace {

constexpr const char* kMessage = "txtWatchCaption";
constexpr const char* kSpeed = "btWatchSpeed";
// Takes the presses between the controls; its dim face shows only when nothing plays.
constexpr const char* kCatcher = "btWatchCatch";

std::string speedFace(int speed) { return "Materials/bestrun/speed" + std::to_string(speed); }


}  // namespace

ZelBestRunWatch* ZelBestRunWatch::of(Engine& engine) {
    GameObject* o = engine.scene().findAny(kOverlay);
    return o ? o->get<ZelBestRunWatch>() : nullptr;
}

void ZelBestRunWatch::open() {
    Engine& e = engine();
    std::string level = e.prefs().getString(keys::myLevelName, values::Day);
    gameObject().setActive(true);
    // The controls take their places for the phone's turn at once, not from the next frame.
    for (GameObject* c : gameObject().children())
        if (auto* place = c->get<ZelTurnPlace>()) place->update();
    speed_ = 1;
    setFace(e, kSpeed, speedFace(speed_), Missing::skips);
    std::optional<Replay> run = bestrun::load(e, level);
    setVisible(e, kCatcher, !run, Missing::skips);
    // The same controls open whether or not there is a run, so a replay of this press plays
    // on alike in an engine that keeps no runs.
    setText(e, kMessage, e.strings()(run ? "best run" : "none yet"), Missing::skips);
    if (!run) return;
    size_t from = run->watchFrom;
    player_ = std::make_unique<ReplayPlayer>(std::move(*run), e.config().assetsDir, e.config().language);
    player_->playUntil(from);
    lastRealTime_ = e.realTime();
    e.setStandIn({&player_->engine(), kOverlay});
}

void ZelBestRunWatch::update() {
    if (!player_) return;
    double now = engine().realTime();
    player_->advance((now - lastRealTime_) * speed_);
    lastRealTime_ = now;
}

void ZelBestRunWatch::nextSpeed() {
    speed_ = speed_ >= 4 ? 1 : speed_ * 2;
    setFace(engine(), kSpeed, speedFace(speed_), Missing::skips);
}

void ZelBestRunWatch::skip() {
    if (!player_) return;
    player_->playToEnd();
}

void ZelBestRunWatch::back() {
    stop();
    gameObject().setActive(false);
}

void ZelBestRunWatch::stop() {
    if (!player_) return;
    engine().setStandIn({});
    player_.reset();
}

void ZelWatchButton::onPointerDown(const PressEvent&) {
    ZelBestRunWatch* watch = ZelBestRunWatch::of(engine());
    if (!watch) return;
    playGameSound(engine().prefs(), gameObject().get<SoundSource>());
    const std::string& name = gameObject().name();
    if (name == "btWatchBestRun") watch->open();
    else if (name == "btWatchSpeed") watch->nextSpeed();
    else if (name == "btWatchSkip") watch->skip();
    else if (name == "btWatchBack") watch->back();
    // The catcher behind the controls takes every other press, so the screen below stays put.
}

}  // namespace pd
