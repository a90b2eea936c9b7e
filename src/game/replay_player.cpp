/*
 * Feeds recorded events into a game session of its own, each event becoming the matching call on
 * that session. A time budget decides how far playback goes: frames use it up, while presses,
 * restarts and the rest cost nothing and follow at once. The position in the event list, the
 * frames already played of the current event and the budget are the shared state, and the current
 * event may be read only while playback is not finished.
 */
#include "game/replay_player.h"

#include <utility>

namespace pd {

namespace {
// The first run of the app as the replay began it.
SessionOptions sessionOf(const Replay& r, std::string assetsDir, std::string language) {
    SessionOptions o;
    o.assetsDir = std::move(assetsDir);
    o.initialStore = r.startStore;
    o.seed = r.seed;
    o.width = r.width;
    o.height = r.height;
    o.webBuild = r.web;
    o.adsDelay = r.adsDelay;
    o.adsFill = r.adsFill;
    o.language = std::move(language);
    return o;
}
}  // namespace

// `replay_` is declared before `session_`, so it is already filled when sessionOf reads it.
ReplayPlayer::ReplayPlayer(Replay replay, std::string assetsDir, std::string language)
    : replay_(std::move(replay)), session_(sessionOf(replay_, std::move(assetsDir), std::move(language))) {}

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
        session_.frame(e.seconds);
        ++frames_;
        // An event of 3 frames stays current for two calls and is left on the third.
        if (++framesIntoEvent_ >= e.count) done();
        return;
    case ReplayEvent::Kind::Press:
        session_.press(e.x, e.y);
        ++presses_;
        break;
    case ReplayEvent::Kind::Action: session_.act(e.action); break;
    case ReplayEvent::Kind::Leave: session_.leave(); break;
    case ReplayEvent::Kind::Restart: session_.restart(); break;
    case ReplayEvent::Kind::Screen: session_.screen(e.width, e.height); break;
    case ReplayEvent::Kind::Pref: session_.engine().prefs().set(e.key, e.value); break;
    case ReplayEvent::Kind::HouseAds:
        // From the next run of the app on, as the recording app's house ads changed.
        session_.options().adsDelay = e.delay;
        session_.options().adsFill = e.fill;
        break;
    }
    done();
}

void ReplayPlayer::advance(double seconds) {
    budget_ += seconds;
    // Time left over waits for the next call: with frames of 0.02 s and a budget of 0.05, two play
    // and 0.01 stays.
    while (!finished() && nextLength() <= budget_) {
        budget_ -= nextLength();
        playOne();
    }
}

void ReplayPlayer::playUntil(size_t event) {
    while (next_ < event && !finished()) playOne();
    // Time saved up before the jump must not play more events after it.
    budget_ = 0;
}

}  // namespace pd
