// The phone's pulses and the screen reader's lines, from a game on the real scene.
#include <gtest/gtest.h>

#include "bubbles/bubble_field_fixture.h"
#include "cues/player_cues.h"

namespace pd::testing {
namespace {

struct CueTest : BubbleFieldTest {
    // Kept across looks, because a cue is given for what changed since the look before. Asking
    // twice without a change gives nothing the second time.
    CueWatch watch;
    Cues look() { return watch.look(game->engine()); }
};

TEST_F(CueTest, PopsAndTheGameOverPulseOnlyWhileSoundIsOn) {
    struct Case {
        const char* sound;
        int pop, gameOver;
    } cases[] = {{"On", CueWatch::kPopMs, CueWatch::kGameOverMs}, {"Off", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        boot({});
        // The boot starts another game, so the watch is replaced too; otherwise it would compare
        // the new game with the last case's.
        watch = {};
        prefs().setString(keys::SoundOnOff, c.sound);
        startGame();
        EXPECT_EQ(look().vibrationMs, 0);
        pop(*bubbles().front());
        ASSERT_EQ(prefs().getInt(keys::whole_bubbles, 0), 1);
        EXPECT_EQ(look().vibrationMs, c.pop);
        EXPECT_EQ(look().vibrationMs, 0) << "a pop pulses once";
        // One second is left on the timer, so waiting 1.05 seconds runs it out and ends the game.
        prefs().setInt(keys::timeCount, 1);
        game->wait(1.05);
        ASSERT_EQ(prefs().getString(keys::game_status, ""), "onGameOver");
        EXPECT_EQ(look().vibrationMs, c.gameOver);
    }
}

TEST_F(CueTest, EachScreenIsAnnouncedOnceWithWhatItShows) {
    EXPECT_EQ(look().announcement, "POP DOME");
    EXPECT_EQ(look().announcement, "");
    startGame();
    EXPECT_EQ(look().announcement, "PLAY");
    prefs().setInt(keys::timeCount, 1);
    game->wait(1.05);
    // The game ends in its first wave, which has three bubbles, so both the wave reached and the
    // level's best are 3.
    EXPECT_EQ(look().announcement, "TIME UP!. RECORD!. WAVE REACHED 3. LEVEL BEST 3");
    game->wait(1);
    game->press("btPanel");
    game->wait(3);
    EXPECT_EQ(look().announcement, "POP DOME");
    game->press("btScore");
    // The best of 3 from the game just played falls in the group below 25. The second best has no
    // result yet and is read as ":)".
    EXPECT_EQ(look().announcement, "DAY SCORES. 75 AND UP 75. 50 TO 74 50. 25 TO 49 25. BEST BELOW 25 3. 2ND BEST BELOW 25 :)");
}

TEST_F(CueTest, InGermanTheScreensAndTheirWordsAreGerman) {
    DriverOptions options;
    options.language = "de";
    boot(options);
    EXPECT_EQ(look().announcement, "POP DOME");
    game->wait(1);
    game->press("btScore");
    // No game has been played since this boot, so the best below 25 is 0 here, not 3 as in the
    // English test.
    EXPECT_EQ(look().announcement,
              "REKORDE AM TAG. AB 75 75. 50 BIS 74 50. 25 BIS 49 25. BESTE UNTER 25 0. ZWEITBESTE UNTER 25 :)");
    game->wait(1.5);
    game->press("btPanel");
    game->wait(1.5);
    startGame();
    EXPECT_EQ(look().announcement, "SPIEL");
    prefs().setInt(keys::timeCount, 1);
    game->wait(1.05);
    EXPECT_EQ(look().announcement, "ZEIT UM!. REKORD!. ERREICHTE WELLE 3. BESTE DER STUFE 3");
}

TEST_F(CueTest, AGameResumedAtStartUpDoesNotPulse) {
    startGame();
    pop(*bubbles().front());
    game->press("btPause");
    game->restart();
    // A new watch stands for the app starting again. The score already holds one pop at its first
    // look, and that must count as the starting point, not as a new pop.
    CueWatch fresh;
    Cues first = fresh.look(game->engine());
    EXPECT_EQ(first.vibrationMs, 0);
    // The first look still announces the screen; only the pulse is held back.
    EXPECT_EQ(first.announcement, "PAUSE");
}

}  // namespace
}  // namespace pd::testing
