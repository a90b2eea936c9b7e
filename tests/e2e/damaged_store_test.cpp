// A store damaged from outside (another version, a hand edit, a failing disk) never keeps the
// game from starting or from being played: counters at the ends of their range count on without
// overflowing, and a wave claimed far beyond any game is not built bubble by bubble.
#include <gtest/gtest.h>

#include <climits>
#include <tuple>
#include <utility>

#include "headless/autopilot.h"
#include "state/keys.h"
#include "support/game_fixture.h"

namespace pd::testing {
namespace {

struct DamagedStoreTest : GameTest {
    int bubbles() {
        int n = 0;
        for (GameObject* o : game->engine().scene().all()) n += o->name().find("(Bubs)") != std::string::npos;
        return n;
    }
    // The app closed on a paused game of this wave, popped count and score; started again and
    // resumed with plenty of time left.
    void resumeSavedGame(int wave, int popped, int score, int timeForPlay = 15) {
        prefs().setString(keys::paused, "true");
        prefs().setInt(keys::sostoyanie_bubbles_are_present, wave);
        prefs().setInt(keys::sostoyanie_count_bubble, popped);
        prefs().setInt(keys::sostoyanie_timeCount, 600);
        prefs().setInt(keys::sostoyanie_time_for_play, timeForPlay);
        prefs().setInt(keys::whole_bubbles, score);
        game->restart();
        game->press("btResume");
    }
    // The autopilot plays until the fly has popped a bubble.
    bool popOne() {
        // Either counter may already be at its largest.
        auto counters = [&] { return std::pair{prefs().getInt(keys::count_bubble, 0), prefs().getInt(keys::whole_bubbles, 0)}; };
        auto before = counters();
        Autopilot pilot(*game);
        for (int frame = 0; frame < 60 * 120; ++frame) {
            if (counters() != before) return true;
            if (pilot.wantsTap()) game->press("btPanel");
            game->frames(1);
        }
        return false;
    }
};

TEST_F(DamagedStoreTest, APausedGameClaimingAHugeWaveStillStartsAndCanBeLeft) {
    for (auto [wave, popped, made] : {std::tuple{INT_MAX, 0, 1000}, {INT_MAX, INT_MIN, 1000}, {1 << 17, 0, 1000},
                                      {INT_MIN, INT_MAX, 0}, {5, 2, 3}}) {
        prefs().setString(keys::paused, "true");
        prefs().setInt(keys::sostoyanie_bubbles_are_present, wave);
        prefs().setInt(keys::sostoyanie_count_bubble, popped);
        game->restart();
        EXPECT_EQ(prefs().getString(keys::game_status, ""), "onPause");
        EXPECT_EQ(bubbles(), made) << wave << " " << popped;
        game->press("btBack");
        game->frames(1);
        EXPECT_EQ(bubbles(), 0);
        game->wait(1);
        game->press("btStart");
        EXPECT_EQ(prefs().getString(keys::game_status, ""), "onHelp");
        game->restart();
    }
}

TEST_F(DamagedStoreTest, PressesCountOnWhateverTheCountersHold) {
    prefs().setInt(keys::cheat_night_level, INT_MAX);
    prefs().setInt(keys::bubbles_are_present, INT_MAX);
    prefs().setInt(keys::count_bubble, INT_MIN);
    game->restart();
    game->wait(1);
    game->press("btSound");
    EXPECT_EQ(prefs().getInt(keys::cheat_night_level, 0), INT_MAX);
    game->press("btSound");
    game->press("btStart");
    EXPECT_EQ(prefs().getString(keys::game_status, ""), "onHelp");
    EXPECT_EQ(prefs().getInt(keys::cheat_night_level, -1), 0);
}

TEST_F(DamagedStoreTest, PopsCountOnWhateverTheCountersHold) {
    // The score at its largest; then the hundredth pop of a game whose time per wave is.
    resumeSavedGame(5, 2, INT_MAX);
    ASSERT_TRUE(popOne());
    EXPECT_EQ(prefs().getInt(keys::whole_bubbles, 0), INT_MAX);
    resumeSavedGame(5, 2, 99, INT_MAX);
    ASSERT_TRUE(popOne());
    EXPECT_EQ(prefs().getInt(keys::time_for_play, 0), INT_MAX);
}

TEST_F(DamagedStoreTest, ClearingAWaveClaimedFarBeyondAnyGameBuildsABoundedNextWave) {
    for (int wave : {INT_MAX, 1 << 20}) {
        resumeSavedGame(wave, wave - 1, 0);
        ASSERT_EQ(bubbles(), 1);
        ASSERT_TRUE(popOne()) << wave;
        EXPECT_EQ(prefs().getInt(keys::count_bubble, -1), 0);
        EXPECT_LE(bubbles(), 1000);
        EXPECT_GT(bubbles(), 0);
    }
}

TEST_F(DamagedStoreTest, APopCountsOnFromTheLargestCount) {
    resumeSavedGame(5, 2, 0);
    game->setPref(keys::count_bubble, INT32_MAX);
    ASSERT_TRUE(popOne());
    EXPECT_EQ(prefs().getInt(keys::count_bubble, 0), INT32_MAX);
}

// However the store's wave came about, the bubbles on the water are the pops it still needs.
TEST_F(DamagedStoreTest, TheWaveAndItsBubblesAgreeAboveTheLargestWave) {
    for (auto [wave, popped, pop] : {std::tuple{1000, 999, true}, {5000, 0, false}, {INT_MAX, 5, false}}) {
        resumeSavedGame(wave, popped, 0);
        if (pop) {
            ASSERT_TRUE(popOne());
        }
        int64_t needed = int64_t{prefs().getInt(keys::bubbles_are_present, 0)} - prefs().getInt(keys::count_bubble, 0);
        EXPECT_EQ(needed, bubbles()) << wave;
        EXPECT_EQ(bubbles(), 1000) << wave;
    }
}

}  // namespace
}  // namespace pd::testing
