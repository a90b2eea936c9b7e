// The end of a game: the result is ranked into the level's five record places, the wreath
// won is counted and shown, and the game-over screen comes.
#include "screens/zel_hit_helper.h"
#include "state/counter.h"
#include "state/game_rules.h"
#include "state/keys.h"
#include "state/object_names.h"
#include "state/scene_steps.h"

namespace pd {

namespace {

// The first three places are the wreath bands, and places 4 and 5 share the results below them.
// initVenki shows only the wreath places, while bestOf looks through all five.
constexpr int kPlaces = 5;
constexpr int kWreaths = 3;

// The record table of one level in the store.
class RecordTable {
public:
    // The table keeps a reference to the store, so it must not outlive it. The level is fixed
    // here: a later change of the chosen level does not move this table to other keys.
    RecordTable(Prefs& prefs, std::string level) : prefs_(prefs), level_(std::move(level)) {}
    // A place never reached reads as record 0 and count 0, so the first positive result always
    // beats it.
    int record(int place) const { return prefs_.getInt(recordKey(place), 0); }
    int count(int place) const { return prefs_.getInt(countKey(place), 0); }
    void setRecord(int place, int r) { prefs_.setInt(recordKey(place), r); }
    void addToCount(int place) { prefs_.setInt(countKey(place), counter::plusOne(count(place))); }
    int best() const { return prefs_.getInt(bestKey(), 0); }
    void setBest(int b) { prefs_.setInt(bestKey(), b); }

private:
    std::string recordKey(int place) const { return keys::high(level_, keys::suffix::place(place)); }
    std::string countKey(int place) const { return keys::high(level_, keys::suffix::placeDoneCount(place)); }
    std::string bestKey() const { return keys::high(level_, keys::suffix::Score); }
    Prefs& prefs_;
    std::string level_;
};

// The count rises with every result in the band, but the record only with a better one: with 20
// stored, results of 18 and 20 add to the count and leave 20 standing.
void rankInWreathBand(RecordTable& table, int place, int r) {
    table.addToCount(place);
    if (r > table.record(place)) table.setRecord(place, r);
}

// Place 5 keeps the second-best low result, a repeated best counting twice.
void rankInLowBand(RecordTable& table, int r) {
    table.addToCount(4);
    table.addToCount(5);
    // The old best has to be read before place 4 is overwritten, as it may move down to place 5.
    // With 7 and 4 stored, a result of 9 gives 9 and 7, another 7 gives 7 and 7, and a 5 gives 7
    // and 5.
    int old4 = table.record(4);
    if (r > old4) {
        if (old4 > table.record(5)) table.setRecord(5, old4);
        table.setRecord(4, r);
    } else if (r > table.record(5)) {
        table.setRecord(5, r);
    }
}

// The record of the lowest-numbered place ever reached: the bands do not overlap, so this is
// the level's highest result.
int bestOf(const RecordTable& table, int fallback) {
    // The loop runs down to place 1 and overwrites as it goes, so the last place with a count
    // decides. With counts only at 2, 4 and 5, the record of place 2 is returned; with none at
    // all, the fallback is.
    int best = fallback;
    for (int place = kPlaces; place >= 1; --place)
        if (table.count(place) >= 1) best = table.record(place);
    return best;
}

}  // namespace

// CountDown calls this when the time is up and the status is still onRun, which the move to the
// game-over screen needs for its row in the transition table. The wreath is hidden first, so a low
// result shows none from an earlier game. A missing object ends the method at that step, but what
// was ranked by then stays stored.
void ZelHitHelper::newEndingGame() {
    Engine& e = engine();
    Prefs& prefs = e.prefs();
    if (!setVisible(e, "newHighScore", false, Missing::ends)) return;
    int r = prefs.getInt(keys::bubbles_are_present, kFirstWave);
    RecordTable table(prefs, prefs.getString(keys::myLevelName, values::Day));
    int place = recordPlaceFor(r);
    if (place == kLowPlace) {
        rankInLowBand(table, r);
    } else {
        rankInWreathBand(table, place, r);
        const Material* won = e.resources().material(wreathMaterial(place));
        auto showWreath = [won](Renderer& wreath) {
            wreath.setVisible(true);
            wreath.material = won;
        };
        if (!withPart<Renderer>(e, "newHighScore", Missing::ends, showWreath)) return;
    }
    // Read before setBest replaces it. The label needs a strictly higher best, so equalling an old
    // best of 12 with another 12 does not announce a new high score.
    int oldBest = table.best();
    table.setBest(bestOf(table, oldBest));
    if (!setVisible(e, "txtNewHighScore", table.best() > oldBest, Missing::ends)) return;
    if (!setText(e, "txtRezultScore", std::to_string(prefs.getInt(keys::bubbles_are_present, kFirstWave)), Missing::ends))
        return;
    if (!setText(e, "txtRezultBest", std::to_string(table.best()), Missing::ends)) return;
    prefs.setInt(keys::time_for_play, kGameSeconds);  // the seconds earned in this game are dropped
    myClearEnabledObjects();
    myScreenManager(states::onGameOver);
    playSound(e, objects::bubls_come, Missing::skips);
}

// myScreenManager runs this on each change to the high-score screen. Everything is hidden before
// anything is shown, so no wreath of another level stays behind. Counts of 2, 0 and 1 leave
// wreaths 1 and 3 visible, labelled "2" and "1".
void ZelHitHelper::initVenki() {
    Engine& e = engine();
    RecordTable table(e.prefs(), e.prefs().getString(keys::myLevelName, values::Day));
    auto wreath = [](int place) { return "venok" + std::to_string(place); };
    auto count = [](int place) { return "txtVenok" + std::to_string(place); };
    for (int place = 1; place <= kWreaths; ++place)
        if (!setVisible(e, wreath(place), false, Missing::ends) || !setVisible(e, count(place), false, Missing::ends))
            return;
    for (int place = 1; place <= kWreaths; ++place)
        if (!setText(e, count(place), std::to_string(table.count(place)), Missing::ends)) return;
    for (int place = 1; place <= kWreaths; ++place) {
        if (table.count(place) < 1) continue;
        if (!setVisible(e, wreath(place), true, Missing::ends) || !setVisible(e, count(place), true, Missing::ends))
            return;
    }
}

}  // namespace pd
