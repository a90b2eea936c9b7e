/*
 * Plays games to their end and checks what comes between the game-over screen and the begin
 * screen. The panel touch opens the onAdMobAds interlude, which lasts about 1.5 s. The stored
 * AdsEach2 decides the way out: "2" makes an ad due, while the other values tried lead straight to
 * the begin screen. A due ad that cannot be shown gives way to the game's own ad screen, with a
 * close button that appears after five seconds.
 */
#include "scoring_fixture.h"

namespace pd::testing {
namespace {

struct AdInterludeTest : ScoringTest {
    // A game over with the ad cadence at `adsEach2`, then the panel touch that leaves it.
    void gameOverWith(const char* adsEach2) {
        startGame();
        endGameWith(3);
        // Has to be in place before the touch. The interlude then rewrites it: "2" becomes "1",
        // and the other values tried here become "2".
        prefs().setString(keys::AdsEach2, adsEach2);
        leaveGameOver();
        ASSERT_EQ(status(), states::onAdMobAds);
    }
    // Call it as soon as the own ad screen opens, because it expects the label at 5 already. After
    // the fifth one-second wait the label gives way to the button.
    void expectOwnAdCountdown() {
        ASSERT_EQ(status(), states::onAds);
        for (int n = 5; n >= 1; --n) {
            EXPECT_TRUE(shown("txtAdsDelay"));
            EXPECT_EQ(text("txtAdsDelay"), std::to_string(n) + "\"");
            EXPECT_FALSE(shown("btCloseAds"));
            game->wait(1.0);
        }
        EXPECT_FALSE(shown("txtAdsDelay"));
        EXPECT_TRUE(shown("btCloseAds"));
    }
};

TEST_F(AdInterludeTest, NoAdDueGoesToTheBeginScreen) {
    for (const char* cadence : {"", "1", "7", "yes"}) {
        SCOPED_TRACE(std::string("AdsEach2 = '") + cadence + "'");
        gameOverWith(cadence);
        // The two waits bracket the end of the interlude: still on at 1.45 s, over by 1.55 s.
        game->wait(1.45);
        EXPECT_EQ(status(), states::onAdMobAds);
        game->wait(0.1);
        EXPECT_EQ(status(), states::onBegin);
        EXPECT_EQ(prefs().getString(keys::AdsEach2, ""), "2");
        EXPECT_EQ(prefs().getString(keys::AdsShown, ""), values::yes);
        EXPECT_EQ(ads->shownInterstitial(), nullptr);
        game->wait(0.3);
    }
}

TEST_F(AdInterludeTest, AMissingCadenceOffersNoAd) {
    startGame();
    endGameWith(3);
    ASSERT_FALSE(prefs().has(keys::AdsEach2));
    leaveGameOver();
    game->wait(1.6);
    EXPECT_EQ(status(), states::onBegin);
    EXPECT_EQ(prefs().getString(keys::AdsEach2, ""), "2");
}

TEST_F(AdInterludeTest, ADueAdThatLoadedCoversTheBeginScreen) {
    gameOverWith("2");
    EXPECT_EQ(prefs().getString(keys::AdsShown, ""), values::no);
    game->wait(1.55);
    ASSERT_NE(ads->shownInterstitial(), nullptr);
    EXPECT_EQ(ads->shownInterstitial(), ads->last(true));
    EXPECT_EQ(prefs().getString(keys::AdsShown, ""), values::yes);
    EXPECT_EQ(prefs().getString(keys::AdsEach2, ""), "1");
    EXPECT_EQ(status(), states::onBegin);
    EXPECT_EQ(text("txtAdsInfo"), "interstitial.IsLoaded()");
}

TEST_F(AdInterludeTest, ADueAdThatDidNotLoadBringsTheOwnAdScreen) {
    for (AdOutcome outcome : {AdOutcome::Hang, AdOutcome::Fail}) {
        ads->interstitialOutcome = outcome;
        gameOverWith("2");
        game->wait(1.55);
        EXPECT_EQ(text("txtAdsInfo"), "interstitial wasn't loaded yet");
        EXPECT_EQ(prefs().getString(keys::AdsEach2, ""), "1");
        EXPECT_EQ(prefs().getString(keys::AdsShown, ""), values::no);
        expectOwnAdCountdown();
        game->press("btCloseAds");
        EXPECT_EQ(status(), states::onBegin);
        game->wait(1.1);
    }
}

TEST_F(AdInterludeTest, TheCloseButtonWaitsForTheCountdown) {
    ads->interstitialOutcome = AdOutcome::Hang;
    gameOverWith("2");
    game->wait(1.55);
    ASSERT_EQ(status(), states::onAds);
    game->wait(0.3);  // past the screen change's own re-enable
    game->press("btCloseAds");
    EXPECT_EQ(status(), states::onAds);
    game->wait(4.0);
    game->press("btCloseAds");
    EXPECT_EQ(status(), states::onAds) << "still counting down";
    // The screen has been up for at least 4.3 s here, within the last second of the countdown; 0.8
    // s more makes 5.1 and passes its end.
    game->wait(0.8);
    game->press("btCloseAds");
    EXPECT_EQ(status(), states::onBegin);
}

TEST_F(AdInterludeTest, TheFirstCloseAfterANightFirstPlaceShowsTheWinOnce) {
    // The win comes from this stored Night count, not from the games below, which end with 3. The
    // first close leaves OnceGetWin at yes, and the second finds it set.
    prefs().setInt(keys::high(values::Night, keys::suffix::placeDoneCount(1)), 1);
    ads->interstitialOutcome = AdOutcome::Fail;
    for (const char* expected : {states::onYouWin, states::onBegin}) {
        gameOverWith("2");
        game->wait(1.55);
        game->wait(5.0);
        game->press("btCloseAds");
        EXPECT_EQ(status(), expected);
        EXPECT_EQ(prefs().getString(keys::OnceGetWin, ""), values::yes);
        if (status() == states::onYouWin) {
            game->wait(1.1);
            game->press("btPlayMore");
        }
        game->wait(2.1);
        ASSERT_EQ(status(), states::onBegin);
    }
}

TEST_F(AdInterludeTest, AGameRestoredFromAPauseHasNoInterstitial) {
    startGame();
    game->wait(0.5);
    game->press("btPause");
    // The restart drops the ads requested at the start, and resuming requests no new ones. The ad
    // is still due, so the own ad screen follows.
    game->restart();
    ASSERT_EQ(status(), states::onPause);
    game->wait(0.5);
    game->press("btResume");
    game->wait(0.3);
    endGameWith(3);
    prefs().setString(keys::AdsEach2, "2");
    leaveGameOver();
    game->wait(1.55);
    EXPECT_EQ(text("txtAdsInfo"), "interstitial is null");
    EXPECT_EQ(status(), states::onAds);
}

}  // namespace
}  // namespace pd::testing
