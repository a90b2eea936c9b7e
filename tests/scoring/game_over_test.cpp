/*
 * Ends games with chosen results and checks how each is ranked, stored and shown. A result falls
 * into first, second or third place or a low band, and the counts and records are kept apart for
 * Day and Night. The low band uses places 4 and 5 for its best and second best. The level's
 * overall best is stored separately, under the Score suffix, and marked by txtNewHighScore, while
 * newHighScore carries the wreath of the place.
 */
#include "scoring_fixture.h"

namespace pd::testing {
namespace {

struct GameOverTest : ScoringTest {
    const Material* wreath() { return need("newHighScore").get<Renderer>()->material; }
};

TEST_F(GameOverTest, EachResultLandsInItsBandAndWinsItsWreath) {
    struct Case {
        int result;
        int place;  // 4: the low band, no wreath
    };
    // The results sit on both sides of each limit: 75 is first, 50 to 74 second, 25 to 49 third.
    // The higher of each pair is played first, so the lower must leave the record alone: 50 after
    // 74 keeps 74.
    for (const Case& c : {Case{75, 1}, {74, 2}, {50, 2}, {49, 3}, {25, 3}, {24, 4}, {3, 4}}) {
        SCOPED_TRACE("result " + std::to_string(c.result));
        int before = count(c.place);
        startGame();
        endGameWith(c.result);
        EXPECT_EQ(count(c.place), before + 1);
        EXPECT_EQ(text("txtRezultScore"), std::to_string(c.result));
        if (c.place == 4) {
            EXPECT_FALSE(shown("newHighScore"));
        } else {
            EXPECT_TRUE(shown("newHighScore"));
            ASSERT_NE(wreath(), nullptr);
            EXPECT_EQ(wreath()->path, "Materials/btns/venok" + std::to_string(c.place));
        }
        backToBegin();
    }
    EXPECT_EQ(record(1), 75);
    EXPECT_EQ(record(2), 74);
    EXPECT_EQ(record(3), 49);
    EXPECT_EQ(record(4), 24);
    EXPECT_EQ(record(5), 3);
    EXPECT_EQ(count(5), 2) << "places 4 and 5 count together";
}

TEST_F(GameOverTest, TheLowBandKeepsTheBestAndTheSecondBest) {
    struct Step {
        int result, place4, place5;
    };
    // 12 beats 10, so 10 moves down to place 5; 11 then beats that 10 but not the 12. The last 12
    // only equals the best, yet it replaces 11 as second best.
    for (const Step& s : {Step{10, 10, 0}, {7, 10, 7}, {12, 12, 10}, {11, 12, 11}, {12, 12, 12}}) {
        playGame(s.result);
        EXPECT_EQ(record(4), s.place4) << "after " << s.result;
        EXPECT_EQ(record(5), s.place5) << "after " << s.result;
    }
    EXPECT_EQ(count(4), 5);
    EXPECT_EQ(count(5), 5);
}

TEST_F(GameOverTest, TheFirstGameOnALevelSetsItsBest) {
    startGame();
    // Moved away from 15 so that the check below can see the game over put it back.
    prefs().setInt(keys::time_for_play, 21);  // seconds earned by pops during the game
    endGameWith(3);
    EXPECT_EQ(high(values::Day, keys::suffix::Score), 3);
    EXPECT_TRUE(shown("txtNewHighScore"));
    EXPECT_EQ(text("txtRezultBest"), "3");
    // The two marks are independent: 3 is the level's best so far, but the low band has no wreath.
    EXPECT_FALSE(shown("newHighScore"));
    EXPECT_EQ(prefs().getInt(keys::time_for_play, 0), 15);
    EXPECT_EQ(need("bubls_come").get<SoundSource>()->playCount, 1);
    EXPECT_FLOAT_EQ(need("bubls_come").get<SoundSource>()->volume, 0.7f);
    EXPECT_EQ(game->findAny("ZelFlyBase"), nullptr) << "the field is cleared";
}

TEST_F(GameOverTest, ALowerResultLeavesTheBestAndItsMark) {
    // The level already has a first place of 80 and a second place of 60. A new 60 raises the
    // second place's count from 1 to 2 and wins its wreath, but stays below the best of 80.
    prefs().setInt(keys::high(values::Day, keys::suffix::place(1)), 80);
    prefs().setInt(keys::high(values::Day, keys::suffix::placeDoneCount(1)), 1);
    prefs().setInt(keys::high(values::Day, keys::suffix::place(2)), 60);
    prefs().setInt(keys::high(values::Day, keys::suffix::placeDoneCount(2)), 1);
    prefs().setInt(keys::high(values::Day, keys::suffix::Score), 80);
    startGame();
    endGameWith(60);
    EXPECT_EQ(count(2), 2) << "a result equal to its record still counts";
    EXPECT_EQ(record(2), 60);
    EXPECT_TRUE(shown("newHighScore"));
    EXPECT_EQ(wreath()->path, "Materials/btns/venok2");
    EXPECT_EQ(high(values::Day, keys::suffix::Score), 80);
    EXPECT_FALSE(shown("txtNewHighScore"));
    EXPECT_EQ(text("txtRezultBest"), "80");
}

TEST_F(GameOverTest, WithSoundOffTheGameOverIsSilent) {
    prefs().setString(keys::SoundOnOff, values::Off);
    startGame();
    endGameWith(3);
    EXPECT_EQ(need("bubls_come").get<SoundSource>()->playCount, 0);
}

TEST_F(GameOverTest, DayAndNightKeepTheirOwnTables) {
    playGame(75);  // a first place on the Day opens the Night
    game->press("btLevel");
    game->wait(1.0);
    ASSERT_EQ(prefs().getString(keys::myLevelName, ""), values::Night);
    playGame(30);
    EXPECT_EQ(count(1, values::Day), 1);
    // The zeros here and two lines down show that neither level's game was entered in the other's
    // table.
    EXPECT_EQ(count(3, values::Day), 0);
    EXPECT_EQ(count(3, values::Night), 1);
    EXPECT_EQ(count(1, values::Night), 0);
    EXPECT_EQ(high(values::Day, keys::suffix::Score), 75);
    EXPECT_EQ(high(values::Night, keys::suffix::Score), 30);
    EXPECT_TRUE(shown("txtNewHighScore")) << "the first Night game sets the Night's own best";
}

TEST_F(GameOverTest, TheHighScoreScreenShowsOnlyTheWreathsWon) {
    prefs().setInt(keys::high(values::Day, keys::suffix::placeDoneCount(2)), 2);
    game->wait(0.3);
    game->press("btScore");
    ASSERT_EQ(status(), states::onHighScores);
    EXPECT_TRUE(shown("venok2"));
    EXPECT_TRUE(shown("txtVenok2"));
    EXPECT_EQ(text("txtVenok2"), "2");
    for (const char* hidden : {"venok1", "txtVenok1", "venok3", "txtVenok3"}) EXPECT_FALSE(shown(hidden)) << hidden;
    EXPECT_EQ(text("txtVenok1"), "0");
    EXPECT_EQ(text("txtVenok3"), "0");
}

TEST_F(GameOverTest, ACounterAtItsLargestStaysThere) {
    struct Case {
        int result;
        std::vector<int> places;
    };
    for (const Case& c : {Case{80, {1}}, {60, {2}}, {30, {3}}, {10, {4, 5}}}) {
        SCOPED_TRACE("result " + std::to_string(c.result));
        // One more would overflow a signed 32-bit count, so it has to stay at the largest value. A
        // result of 10 raises both 4 and 5, so both are preset.
        for (int place : c.places) prefs().setInt(keys::high(values::Day, keys::suffix::placeDoneCount(place)), INT32_MAX);
        startGame();
        endGameWith(c.result);
        for (int place : c.places) EXPECT_EQ(count(place), INT32_MAX) << "place " << place;
        backToBegin();
    }
    // The first place's wreaths keep the Night open.
    EXPECT_EQ(count(1), INT32_MAX);
    EXPECT_EQ(need("btStartCapture").get<Renderer>()->material->path, "Materials/btns/start");
}

// A missing label of the result ends the game over where it stands: ranked, but no game-over
// screen. A missing sound only goes unheard.
TEST_F(GameOverTest, AMissingPartEndsOrSkipsItsStepAsTheStepSays) {
    struct Case {
        const char* missing;
        const char* screenAfter;
    };
    for (const Case& c : {Case{"bubls_come", states::onGameOver}, {"txtRezultBest", states::onRun}}) {
        SCOPED_TRACE(c.missing);
        // Each case needs its own boot, because the part destroyed in one must be present in the
        // other and count(3) has to come out as 1 both times.
        boot({});
        game->engine().destroy(need(c.missing));
        startGame();
        // Set by hand because endGameWith asserts the game-over screen, which the second case does
        // not reach. There the count and the score label are written before the missing label is
        // needed, and the status stays onRun.
        prefs().setInt(keys::bubbles_are_present, 30);
        prefs().setInt(keys::timeCount, 1);
        game->wait(1.05);
        EXPECT_EQ(status(), c.screenAfter);
        EXPECT_EQ(count(3), 1);
        EXPECT_EQ(text("txtRezultScore"), "30");
    }
}

}  // namespace
}  // namespace pd::testing
