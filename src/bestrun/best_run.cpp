/*
 * Turns the engine's running recording into a replay with a known end, and reads kept replays
 * back. The end is the store's table plus the bubble field as text, put on a copy so that the
 * engine's own recording is left alone. A kept run is returned only if it parses and its version
 * equals the engine's. The remaining functions read a level's figures from the prefs.
 */
#include "bestrun/best_run.h"

#include <cstdio>
#include <stdexcept>

#include "bubbles/bubble_snapshot.h"
#include "state/game_rules.h"
#include "state/keys.h"
#include "state/object_names.h"

namespace pd::bestrun {

std::string liveField(Engine& engine) {
    GameObject* centre = engine.scene().find(objects::SpherePound);
    // Without a centre object, distances are measured from the origin.
    Vec3 c = centre ? centre->transform().position() : Vec3{};
    std::vector<snapshot::BubbleRecord> records;
    for (GameObject* o : engine.scene().all())
        if (o->name().find("(Bubs)") != std::string::npos) {
            Vec3 p = o->transform().position();
            records.push_back({(p - c).length(), o->transform().localScale().y, p});
        }
    return snapshot::formatSnapshot(records);
}

std::optional<Replay> recordingWithEnd(Engine& engine) {
    const Replay* recording = engine.recording();
    if (!recording) return std::nullopt;
    Replay r = *recording;
    r.hasEnd = true;
    r.endStore = engine.prefs().table();
    r.endField = liveField(engine);
    return r;
}

std::optional<Replay> load(Engine& engine, const std::string& level) {
    BestRunStore* store = engine.bestRuns();
    std::optional<std::string> text = store ? store->load(level) : std::nullopt;
    if (!text) return std::nullopt;
    std::string why;
    try {
        Replay r = parseReplay(*text, "best run of " + level);
        if (r.version == engine.version()) return r;
        why = "it was made by version " + (r.version.empty() ? std::string("unknown") : r.version) +
              " and this is " + engine.version();
    } catch (const std::exception& e) {
        why = e.what();
    }
    // Reached by a version mismatch and by a parse error alike; a level with no kept run has
    // already returned silently.
    std::fprintf(stderr, "popdome: dropped the best run of %s: %s\n", level.c_str(), why.c_str());
    store->drop(level);
    return std::nullopt;
}

int levelBest(const Prefs& prefs, const std::string& level) {
    return prefs.getInt(keys::high(level, keys::suffix::Score), 0);
}

// Places 1 to 3 are their own wreath; place 4 or beyond gives 0.
int wreathOf(int wave) {
    int place = recordPlaceFor(wave);
    return place <= 3 ? place : 0;
}

int bestWreath(const Prefs& prefs, const std::string& level) {
    // Goes from the best place down, so counts for places 1 and 3 together give 1.
    for (int place = 1; place <= 3; ++place)
        if (prefs.getInt(keys::high(level, keys::suffix::placeDoneCount(place)), 0) > 0) return place;
    return 0;
}

}  // namespace pd::bestrun
