// The screen manager: the rows of its table as the flow reaches them, the inert time of the
// buttons after each change, and the pairs it does not know.
#include "screens_fixture.h"

namespace pd::testing {
namespace {

struct ScreenManagerTest : ScreensTest {
    // The gated handlers are off now, still off just before `delay` and live right after it.
    // The start button is left out in between: the face repaint 0.3 s after a press opens it.
    // `keptOff` stays off after the delay as well.
    void expectInertFor(double delay, const std::string& keptOff = "") {
        for (const std::string& b : kGated) EXPECT_FALSE(live(b)) << b;
        game->wait(delay - 0.05);
        for (const std::string& b : kGated) {
            if (b == "btStart") continue;
            EXPECT_FALSE(live(b)) << b << " before " << delay << " s";
        }
        game->wait(0.1);
        for (const std::string& b : kGated) EXPECT_EQ(live(b), b != keptOff) << b << " after " << delay << " s";
    }
    void endTheGame() {
        prefs().setInt(keys::timeCount, 1);
        ASSERT_TRUE(waitUntil([&] { return status() == "onGameOver"; }, 1.1));
    }
    // Game over, then the panel touch and the 1.5 s of the interlude.
    void throughTheInterlude(const char* adsEach2) {
        toRun();
        endTheGame();
        settle();
        prefs().setString(keys::AdsEach2, adsEach2);
        game->press("btPanel");
        ASSERT_TRUE(waitUntil([&] { return status() != "onAdMobAds"; }, 1.55));
    }
};

TEST_F(ScreenManagerTest, AFreshStartShowsTheBeginScreenAndKeepsTheButtonsInertForAFifthOfASecond) {
    expectInertFor(0.2);
    EXPECT_TRUE(live("btClose"));
}

TEST_F(ScreenManagerTest, AGameFromBeginToBackWalksItsRowsWithTheirDelays) {
    settle();
    Vec3 startPoint = game->screenPointOf(need("btStart"));
    game->press("btStart");  // begin -> help, a standard change
    EXPECT_EQ(status(), "onHelp");
    EXPECT_EQ(triggers("onBegin").back(), "off");
    EXPECT_EQ(triggers("onHelp").back(), "show");
    expectInertFor(0.5);
    EXPECT_TRUE(onStage("onHelp"));
    EXPECT_GT(distance(where("onBegin"), kOnStage), 1000);

    // The hidden start button no longer catches a press: the panel behind it starts the game.
    game->tap(startPoint.x, startPoint.y);
    EXPECT_EQ(status(), "onRun");
    EXPECT_TRUE(onStage("onRun"));  // placed at once, no animation
    EXPECT_EQ(triggers("onHelp").back(), "off");
    expectInertFor(0.2);

    game->press("btPause");
    EXPECT_EQ(status(), "onPause");
    EXPECT_TRUE(live("btPanel"));  // at once, although the clock stands still
    EXPECT_FALSE(live("btScore"));
    EXPECT_LT(distance(where("onRun"), kOffStage), 1e-3f);
    EXPECT_TRUE(onStage("onPause"));
    game->wait(1);
    EXPECT_FALSE(live("btScore"));  // the 0.2 s wait on the stopped clock

    game->press("btResume");
    EXPECT_EQ(status(), "onRun");
    EXPECT_LT(distance(where("onPause"), kOffStage), 1e-3f);
    EXPECT_TRUE(onStage("onRun"));
    expectInertFor(0.2);

    game->press("btPause");
    game->press("btBack");
    EXPECT_EQ(status(), "onBegin");
    EXPECT_LT(distance(where("onPause"), kOffStage), 1e-3f);
    EXPECT_EQ(triggers("onBegin").back(), "show");
    expectInertFor(0.2);
    EXPECT_TRUE(onStage("onBegin"));
}

TEST_F(ScreenManagerTest, TheHighScoreScreenComesAndGoesByAnimation) {
    settle();
    game->press("btScore");
    EXPECT_EQ(status(), "onHighScores");
    expectInertFor(0.2);
    EXPECT_TRUE(onStage("onHighScores"));
    EXPECT_GT(distance(where("onBegin"), kOnStage), 1000);
    game->press("btPanel");
    EXPECT_EQ(status(), "onBegin");
    expectInertFor(1.0);
    EXPECT_TRUE(onStage("onBegin"));
    EXPECT_GT(distance(where("onHighScores"), kOnStage), 1000);
}

TEST_F(ScreenManagerTest, AGameOverWithNoAdDueGoesThroughTheInterludeToTheBeginScreen) {
    toRun();
    endTheGame();
    EXPECT_LT(distance(where("onRun"), kOffStage), 1e-3f);
    EXPECT_EQ(triggers("onGameOver").back(), "show");
    expectInertFor(1.0);
    EXPECT_TRUE(onStage("onGameOver"));
    game->press("btPanel");
    EXPECT_EQ(status(), "onAdMobAds");
    EXPECT_EQ(triggers("onGameOver").back(), "off");
    expectInertFor(0.2);
    ASSERT_TRUE(waitUntil([&] { return status() == "onBegin"; }, 1.3));
    expectInertFor(0.2);
    EXPECT_TRUE(onStage("onBegin"));
}

TEST_F(ScreenManagerTest, TheOwnAdScreenKeepsItsCloseButtonOffUntilItsCountdownEnds) {
    ads->interstitialOutcome = AdOutcome::Fail;
    prefs().setInt(keys::high("Night", keys::suffix::placeDoneCount(1)), 1);
    throughTheInterlude("2");
    EXPECT_EQ(status(), "onAds");
    expectInertFor(0.2, "btCloseAds");  // the re-enable leaves it to the countdown
    EXPECT_TRUE(onStage("onAds"));
    game->wait(4.5);
    EXPECT_FALSE(live("btCloseAds"));
    game->wait(0.55);
    EXPECT_TRUE(live("btCloseAds"));

    game->press("btCloseAds");  // the Night's first place: the win screen, once
    EXPECT_EQ(status(), "onYouWin");
    expectInertFor(1.0);
    EXPECT_TRUE(onStage("onYouWin"));
    game->press("btPlayMore");
    EXPECT_EQ(status(), "onBegin");
    expectInertFor(2.0);
    EXPECT_TRUE(onStage("onBegin"));
}

TEST_F(ScreenManagerTest, ClosingTheOwnAdScreenWithoutAWinReturnsToTheBeginScreen) {
    ads->interstitialOutcome = AdOutcome::Fail;
    throughTheInterlude("2");
    ASSERT_EQ(status(), "onAds");
    game->wait(5.5);
    game->press("btCloseAds");
    EXPECT_EQ(status(), "onBegin");
    expectInertFor(1.0);
    EXPECT_TRUE(onStage("onBegin"));
    EXPECT_GT(distance(where("onAds"), kOnStage), 1000);
}

TEST_F(ScreenManagerTest, ABeginRequestOnTheGameOverScreenIsTheStandardChange) {
    toRun();
    endTheGame();
    settle();
    hit("btPanel").myScreenManager("onBegin");
    EXPECT_EQ(triggers("onGameOver").back(), "off");
    EXPECT_EQ(triggers("onBegin").back(), "show");
    expectInertFor(0.2);
}

TEST_F(ScreenManagerTest, AResumedStartPlacesThePauseScreenAndWaitsForTheResumeButton) {
    restartWith([](Prefs& p) { p.setString(keys::paused, "true"); });
    EXPECT_TRUE(onStage("onPause"));
    EXPECT_EQ(timeScale(), 0);
    game->wait(2);
    EXPECT_FALSE(live("btPanel"));  // its 0.2 s stands still with the clock
    game->press("btResume");
    EXPECT_EQ(status(), "onRun");
    expectInertFor(0.2);
}

TEST_F(ScreenManagerTest, AnUnlistedPairMovesNoScreenAndLeavesTheHandlersOff) {
    toHelp();
    need("venok1").get<Renderer>()->setVisible(true);
    hit("btPanel").myScreenManager("onHighScores");
    EXPECT_EQ(status(), "onHighScores");
    EXPECT_FALSE(shown("venok1"));  // the wreaths were filled all the same
    game->wait(3);
    for (const std::string& b : kGated) EXPECT_FALSE(live(b)) << b;
    EXPECT_TRUE(onStage("onHelp"));
    EXPECT_GT(distance(where("onHighScores"), kOnStage), 1000);
    EXPECT_EQ(text("txtVersion"), "ver " + game->engine().version());
}

TEST_F(ScreenManagerTest, TheReEnableLeavesTheStartButtonOffWhileTheNightIsLocked) {
    restartWith([](Prefs& p) { p.setString(keys::myLevelName, "Night"); });
    settle();
    game->press("btScore");
    game->wait(0.3);
    EXPECT_FALSE(live("btStart"));
    EXPECT_EQ(face("btStartCapture"), "Materials/btns/start_disabled");
    for (const char* b : {"btPanel", "btLevel", "btScore", "btCloseAds", "btClose"}) EXPECT_TRUE(live(b)) << b;
}

TEST_F(ScreenManagerTest, TheTitlePlaysOnceAfterAFreshStart) {
    toRun();
    game->press("btPause");
    game->press("btBack");
    EXPECT_EQ(triggers("txtAppName"), std::vector<std::string>{"show"});
    EXPECT_FALSE(shown("onBeginBub"));
    EXPECT_EQ(plays("onBeginBub"), 1);
}

TEST_F(ScreenManagerTest, SoundTurnedOffBeforeTheTitleSoundKeepsItSilent) {
    game->wait(0.5);
    game->press("btSound");  // not among the buttons a screen change makes inert
    ASSERT_EQ(str(keys::SoundOnOff), "Off");
    game->wait(1.5);
    EXPECT_EQ(plays("onBeginBub"), 0);
}

}  // namespace
}  // namespace pd::testing
