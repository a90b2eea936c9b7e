/*
 * Checks the countdown of a game: the seconds stored under timeCount, the txtTime label made from
 * them, and what happens when they run out. A game starts with 15 s, and a tick each second takes
 * one off. Reaching 0 ends and ranks the game only while the game itself is on screen, so the
 * tests pause, leave or finish it around that moment. Some write timeCount directly to give the
 * next tick a chosen value.
 */
#include "scoring_fixture.h"

namespace pd::testing {
namespace {

struct CountDownTest : ScoringTest {
    // The default of -1 keeps a missing key from passing as a time of 0.
    int timeLeft() { return prefs().getInt(keys::timeCount, -1); }
};

TEST_F(CountDownTest, LabelShowsMinutesAndTwoDigitSeconds) {
    startGame();
    struct Case {
        int t;
        const char* text;
    };
    // For example, 606 is stored, the tick makes it 605, and 10 minutes 5 seconds reads 10:05. The
    // smallest case is 1, because 0 would end the game and leave the label as it was.
    for (const Case& c : {Case{1, "0:01"}, {9, "0:09"}, {10, "0:10"}, {15, "0:15"}, {59, "0:59"}, {60, "1:00"},
                          {75, "1:15"}, {605, "10:05"}, {600, "10:00"}, {61, "1:01"}, {70, "1:10"}}) {
        prefs().setInt(keys::timeCount, c.t + 1);  // the next tick takes one second off
        game->wait(1.0);
        EXPECT_EQ(timeLeft(), c.t);
        EXPECT_EQ(text("txtTime"), c.text) << "t = " << c.t;
    }
}

TEST_F(CountDownTest, AFifteenSecondGameEndsFifteenSecondsAfterItsStart) {
    startGame();
    for (int t = 15; t >= 1; --t) {
        EXPECT_EQ(text("txtTime"), (t < 10 ? "0:0" : "0:") + std::to_string(t));
        EXPECT_EQ(status(), states::onRun) << t << " s left";
        game->wait(1.0);
    }
    EXPECT_EQ(status(), states::onGameOver);
    EXPECT_EQ(text("txtTime"), "0:01") << "the label never shows 0:00";
    EXPECT_EQ(timeLeft(), 0);
    game->wait(5);
    // Place 5 is left out of the sum, because a low result raises counts 4 and 5 together and
    // would be counted twice.
    EXPECT_EQ(count(4) + count(3) + count(2) + count(1), 1) << "the game was ranked once";
}

TEST_F(CountDownTest, OnAnotherScreenTheTimeRunsOutWithoutAGameOver) {
    startGame();
    game->wait(0.5);
    game->press("btPause");
    game->wait(0.5);
    game->press("btBack");
    ASSERT_EQ(status(), states::onBegin);
    game->wait(2.0);
    // 0.5 s before the pause and 2.0 s after leaving it make 2.5 s of running time, so two ticks:
    // 15 - 2 = 13.
    EXPECT_EQ(text("txtTime"), "0:13") << "leaving the paused game does not stop the countdown";
    game->wait(14);
    EXPECT_EQ(timeLeft(), 0);
    EXPECT_EQ(status(), states::onBegin);
    EXPECT_EQ(count(4), 0) << "an abandoned game is not ranked";
}

TEST_F(CountDownTest, AClearedWaveResetsTheTimerAtTheNextTick) {
    startGame();
    game->wait(12.0);
    ASSERT_EQ(text("txtTime"), "0:03");
    // The fly's body meets each bubble left of the first wave.
    std::vector<ObjectRef> left;
    // Gathered before any bubble is popped, so that bubbles of the next wave cannot get into the
    // list.
    for (GameObject* o : game->engine().scene().all())
        if (o->name().find("(Bubs)") != std::string::npos) left.push_back(o);
    ASSERT_FALSE(left.empty());
    for (ObjectRef& bubble : left) {
        bubble->transform().setPosition(need("buratos").transform().position());
        game->steps(1);
    }
    ASSERT_EQ(prefs().getInt(keys::bubbles_are_present, 0), 4) << "the wave was cleared";
    EXPECT_EQ(text("txtTime"), "0:03") << "the label waits for the next tick";
    game->wait(1.0);
    // The timer goes back to 15 and this same tick takes one off, hence 14.
    EXPECT_EQ(text("txtTime"), "0:14");
    EXPECT_EQ(status(), states::onRun);
}

TEST_F(CountDownTest, WithoutItsLabelTheGameStillEndsOnTime) {
    game->engine().destroy(need("txtTime"));
    game->frames(1);
    startGame();
    game->wait(14.9);
    EXPECT_EQ(status(), states::onRun);
    game->wait(0.2);
    EXPECT_EQ(status(), states::onGameOver);
}

TEST_F(CountDownTest, ThePauseFreezesTheTimer) {
    startGame();
    game->wait(3.0);
    game->press("btPause");
    game->wait(30.0);
    EXPECT_EQ(text("txtTime"), "0:12");
    EXPECT_EQ(timeLeft(), 12);
    game->press("btResume");
    game->wait(1.0);
    EXPECT_EQ(text("txtTime"), "0:11");
}

TEST_F(CountDownTest, AMissingTimeReadsAsAMinute) {
    startGame();
    prefs().setString(keys::timeCount, "damaged");  // of another kind: every read gets the default
    game->wait(1.0);
    EXPECT_EQ(timeLeft(), 59);
    EXPECT_EQ(text("txtTime"), "0:59");
}

// Presses come before routines in a frame: a pause pressed in the frame whose tick takes the
// time to 0 is already in force when that tick looks at the screen.
TEST_F(CountDownTest, APauseInTheFrameOfTheLastTickHoldsTheEndUntilThePlayerChooses) {
    struct Case {
        const char* leaveBy;
        const char* screen;
        int ranked;
    };
    for (const Case& c : {Case{"btResume", states::onGameOver, 1}, {"btBack", states::onBegin, 0}}) {
        SCOPED_TRACE(c.leaveBy);
        game->restart();
        // Counts carry over the restart, so each case is measured against what it found.
        int before = count(4);
        startGame();
        prefs().setInt(keys::timeCount, 1);
        game->frames(59);  // the tick is due in the next frame
        Vec3 pause = game->screenPointOf(need("btPause"));
        // Queued directly so that the press is handled in the very frame of the tick. That tick
        // still takes the time to 0, but it finds the pause screen, and the game over waits for
        // the resume.
        game->engine().queuePress(pause.x, pause.y);
        game->frames(1);
        ASSERT_EQ(status(), states::onPause);
        EXPECT_EQ(timeLeft(), 0);
        game->wait(30);
        EXPECT_EQ(status(), states::onPause);
        game->press(c.leaveBy);
        game->wait(1);
        EXPECT_EQ(status(), c.screen);
        game->wait(5);
        EXPECT_EQ(count(4), before + c.ranked);
    }
}

}  // namespace
}  // namespace pd::testing
