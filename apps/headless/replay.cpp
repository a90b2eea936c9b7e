/*
 * Records what a driver does as a list of events, and plays such a recording back to compare how
 * it ends. The first boot fixes the starting state, later calls add events in the order they come,
 * and close stores the final preferences and bubble field. playReplay runs a replay to its end and
 * lists each difference from that stored state.
 */
#include "headless/replay.h"

#include <stdexcept>

#include "bestrun/best_run.h"
#include "game/game.h"
#include "game/replay_player.h"

namespace pd {

namespace {

// The first pass finds keys that are gone or changed, the second those that only the playback has.
// An empty result means the tables match.
std::vector<std::string> storeDifferences(const PrefTable& want, const PrefTable& got) {
    std::vector<std::string> d;
    for (const auto& [key, v] : want) {
        auto it = got.find(key);
        if (it == got.end()) d.push_back(key + ": recorded " + describePref(v) + ", played back absent");
        else if (it->second != v)
            d.push_back(key + ": recorded " + describePref(v) + ", played back " + describePref(it->second));
    }
    for (const auto& [key, v] : got)
        if (!want.count(key)) d.push_back(key + ": recorded absent, played back " + describePref(v));
    return d;
}

}  // namespace

void ReplayRecorder::boot(const SessionOptions& options, uint64_t seed, const PrefTable& store) {
    if (options.ads) throw std::logic_error("a replay records games with the house ads only");
    // Only the first boot sets the starting state; a later one becomes a Restart event, and its
    // seed and store are not kept.
    if (started_) {
        add(ReplayEvent::Kind::Restart);
        return;
    }
    started_ = true;
    replay_.seed = seed;
    replay_.width = options.width;
    replay_.height = options.height;
    replay_.web = options.webBuild;
    replay_.adsDelay = options.adsDelay;
    replay_.adsFill = options.adsFill;
    replay_.startStore = store;
}

ReplayEvent& ReplayRecorder::add(ReplayEvent::Kind kind) {
    replay_.events.emplace_back().kind = kind;
    // Callers fill in the new event through this reference before another is added.
    return replay_.events.back();
}

void ReplayRecorder::frames(int n, double frameSeconds) { replay_.addFrames(n, frameSeconds); }

void ReplayRecorder::press(float x, float y) { replay_.addPress(x, y); }

void ReplayRecorder::action(InputAction action) { replay_.addAction(action); }

void ReplayRecorder::screen(int width, int height) {
    ReplayEvent& e = add(ReplayEvent::Kind::Screen);
    e.width = width;
    e.height = height;
}

void ReplayRecorder::pref(const std::string& key, const PrefValue& value) {
    ReplayEvent& e = add(ReplayEvent::Kind::Pref);
    e.key = key;
    e.value = value;
}

void ReplayRecorder::houseAds(double delay, double fill) {
    ReplayEvent& e = add(ReplayEvent::Kind::HouseAds);
    e.delay = delay;
    e.fill = fill;
}

void ReplayRecorder::close(GameDriver& driver) {
    replay_.hasEnd = true;
    // Reads the live session, so it must run before the driver lets go of it.
    replay_.endStore = driver.prefs().table();
    replay_.endField = bestrun::liveField(driver.engine());
}

ReplayCheck playReplay(const Replay& replay, const std::string& assetsDir) {
    ReplayPlayer player(replay, assetsDir);
    player.playToEnd();
    ReplayCheck check;
    check.frames = player.framesPlayed();
    check.presses = player.pressesPlayed();
    if (!replay.hasEnd) {
        // Listed as a difference so that a replay without an end state does not pass as a match.
        check.differences.push_back("the replay holds no end state to compare with");
        return check;
    }
    // This assigns the whole list, so the field's difference has to be added after it.
    check.differences = storeDifferences(replay.endStore, player.engine().prefs().table());
    std::string field = bestrun::liveField(player.engine());
    if (field != replay.endField)
        check.differences.push_back("bubble field: recorded " + quotedText(replay.endField) + ", played back " +
                                    quotedText(field));
    return check;
}

}  // namespace pd
