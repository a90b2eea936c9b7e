/*
 * Watches the game status each frame and acts only when it changes. The help status marks where
 * the game begins in the recording; the game-over status compares the level's best with the one
 * remembered, and a higher one is saved when the frame ends.
 */
#include "bestrun/zel_best_run_keeper.h"

#include "bestrun/best_run.h"
#include "state/keys.h"

namespace pd {

namespace {

void keep(Engine& engine, const std::string& level, size_t gameBegan) {
    std::optional<Replay> run = bestrun::recordingWithEnd(engine);
    if (!run || !engine.bestRuns()) return;
    // The recording also holds what came before this game, so watching needs to know where to
    // start.
    run->watchFrom = gameBegan;
    engine.bestRuns()->save(level, formatReplay(*run));
}

}  // namespace

void ZelBestRunKeeper::start() {
    for (const char* level : {values::Day, values::Night}) bests_[level] = bestrun::levelBest(engine().prefs(), level);
    lastStatus_ = engine().prefs().getString(keys::game_status, values::null);
}

void ZelBestRunKeeper::update() {
    Engine& e = engine();
    std::string status = e.prefs().getString(keys::game_status, values::null);
    if (status == lastStatus_) return;
    lastStatus_ = status;
    if (status == states::onHelp && e.recording()) gameBegan_ = e.recording()->events.size() - 1;
    if (status != states::onGameOver) return;
    std::string level = e.prefs().getString(keys::myLevelName, values::Day);
    int best = bestrun::levelBest(e.prefs(), level);
    // An equal best keeps the older run.
    if (best <= bests_[level]) return;
    bests_[level] = best;
    // The frame's routines and removals are done by then: the end state is the whole frame's.
    e.whenFrameEnds([&e, level, began = gameBegan_] { keep(e, level, began); });
}

}  // namespace pd
