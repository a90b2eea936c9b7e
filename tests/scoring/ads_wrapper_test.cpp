/*
 * Drives the ad wrapper against a fake ad service and compares what it reports in three places:
 * the txtAdsInfo label, the stored keys, and its own interstitial and bannerV. Pressing the start
 * button requests one interstitial and one banner in place of the pair before, and the show and
 * hide calls then act on that pair. Stored keys outlive a restart, the ads do not, and several
 * tests rest on that difference.
 */
#include "scoring_fixture.h"

namespace pd::testing {
namespace {

struct AdsWrapperTest : ScoringTest {
    std::string info() { return text("txtAdsInfo"); }
    // makeStart: the start button asks for a fresh pair of ads.
    void pressStart() {
        // Stops at the help screen, so no game runs yet. The last 0.6 s is also enough for a load
        // at the fake's default delay, which the tests that show an ad at once rely on.
        game->wait(0.3);
        game->press("btStart");
        game->wait(0.6);
    }
};

TEST_F(AdsWrapperTest, BeforeTheFirstGameStartThereAreNoAds) {
    game->wait(0.3);
    game->press("cubeAds");  // the begin screen's ad button asks the wrapper to show
    EXPECT_EQ(info(), "interstitial is null");
    wrapper().bannerShow();
    EXPECT_EQ(info(), "BannerLoaded = хз");
    game->screen(844, 390);  // turned to landscape: the orientation watch hides the banner
    game->frames(2);
    EXPECT_EQ(info(), "banner == null");
    // Called twice with nothing to destroy: the wrapper has to accept both an absent pair and a
    // repeated call.
    wrapper().myAdsDestroy();
    wrapper().myAdsDestroy();
    EXPECT_TRUE(ads->created.empty());
    EXPECT_FALSE(prefs().has(keys::AdsShown));
}

TEST_F(AdsWrapperTest, TheInterstitialShowsOnlyOnceLoaded) {
    ads->loadDelay = 10;
    // A value the wrapper does not write itself, so an untouched key can be told from a rewritten
    // one.
    prefs().setString(keys::AdsShown, "unchanged");
    pressStart();
    ASSERT_NE(ads->last(true), nullptr);
    EXPECT_EQ(ads->last(true)->unitId, POPDOME_AD_INTERSTITIAL_ID);
    EXPECT_EQ(ads->last(false)->unitId, POPDOME_AD_BANNER_ID);
    wrapper().myAdsShow();
    EXPECT_EQ(info(), "interstitial wasn't loaded yet");
    EXPECT_EQ(prefs().getString(keys::AdsShown, ""), "unchanged");
    game->wait(10.0);
    wrapper().myAdsShow();
    EXPECT_EQ(info(), "interstitial.IsLoaded()");
    EXPECT_EQ(prefs().getString(keys::AdsShown, ""), values::yes);
    ASSERT_EQ(ads->shownInterstitial(), ads->last(true));
    // Without the ad on top, this press would start the game and the status would become onRun.
    game->press("btPanel");
    EXPECT_EQ(ads->pressesTaken, 1) << "the ad covering the screen takes the press";
    EXPECT_EQ(status(), states::onHelp);
}

TEST_F(AdsWrapperTest, TheBannerLoadsHiddenAndReportsItsLoad) {
    ads->loadDelay = 5;
    pressStart();
    FakeAdView* banner = ads->last(false);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(prefs().getString(keys::BannerLoaded, ""), values::no);
    EXPECT_FALSE(banner->shown);
    // Showing does not wait for the load: the banner turns visible at once, and the label repeats
    // the stored BannerLoaded.
    wrapper().bannerShow();
    EXPECT_EQ(info(), "BannerLoaded = no");
    EXPECT_TRUE(banner->shown);
    game->wait(5.0);
    EXPECT_EQ(prefs().getString(keys::BannerLoaded, ""), values::yes);
    wrapper().bannerShow();
    EXPECT_EQ(info(), "BannerLoaded = yes");
    wrapper().bannerHide();
    EXPECT_EQ(info(), "bannerHide()");
    EXPECT_FALSE(banner->shown);
}

TEST_F(AdsWrapperTest, AFailedLoadChangesNothing) {
    ads->bannerOutcome = AdOutcome::Fail;
    ads->interstitialOutcome = AdOutcome::Fail;
    pressStart();
    EXPECT_EQ(prefs().getString(keys::BannerLoaded, ""), values::no);
    wrapper().myAdsShow();
    EXPECT_EQ(info(), "interstitial wasn't loaded yet");
}

TEST_F(AdsWrapperTest, AResumedGameShowsTheBannerOfNoRequest) {
    pressStart();
    ASSERT_EQ(prefs().getString(keys::BannerLoaded, ""), values::yes);
    prefs().setString(keys::paused, values::True);
    prefs().setInt(keys::sostoyanie_bubbles_are_present, 12);  // portrait, a wave past 10: the banner is due
    size_t before = ads->created.size();
    game->restart();
    // BannerLoaded still holds the yes of the run before, so the label repeats it although bannerV
    // is null.
    EXPECT_EQ(info(), "BannerLoaded = yes");
    EXPECT_EQ(ads->created.size(), before) << "no banner was requested in this run";
    EXPECT_EQ(wrapper().bannerV, nullptr);
}

TEST_F(AdsWrapperTest, EachGameStartReplacesBothAds) {
    playGame(3);
    playGame(3);
    // Two games with two ads each. The list also keeps destroyed ads, so entries 0 and 1 are the
    // first game's pair.
    ASSERT_EQ(ads->created.size(), 4u);
    EXPECT_EQ(ads->live(true), 1);
    EXPECT_EQ(ads->live(false), 1);
    EXPECT_TRUE(ads->created[0]->destroyed && ads->created[1]->destroyed);
    EXPECT_EQ(wrapper().interstitial.get(), ads->last(true));
    EXPECT_EQ(wrapper().bannerV.get(), ads->last(false));
}

TEST_F(AdsWrapperTest, TheScenesEndReleasesBothAds) {
    pressStart();
    game->restart();
    EXPECT_EQ(ads->live(true) + ads->live(false), 0);
    ads->created[0]->click();  // no event of the old run reaches anything
    EXPECT_FALSE(prefs().has(keys::BannerClicked));
}

TEST_F(AdsWrapperTest, AClickOnTheInterstitialWithADayThirdPlaceOpensTheNight) {
    // 30 falls in the third-place band, 25 to 49, which needs a click on the interstitial as well
    // to open the Night. The first half shows the ad without a click, the second clicks it, and
    // the lock is tried after each.
    playGame(30);
    pressStart();
    wrapper().myAdsShow();
    ASSERT_NE(ads->shownInterstitial(), nullptr);
    game->restart();  // the player closes the app instead of the ad
    game->wait(0.3);
    game->press("btLevel");
    game->wait(1.0);
    ASSERT_EQ(prefs().getString(keys::myLevelName, ""), values::Night);
    game->press("btStart");
    EXPECT_EQ(status(), states::onBegin) << "a third place alone leaves the Night locked";

    // Back to the Day, because on the locked Night the start button does not leave the begin
    // screen.
    prefs().setString(keys::myLevelName, values::Day);
    game->restart();
    pressStart();
    wrapper().myAdsShow();
    ads->shownInterstitial()->click();
    EXPECT_EQ(prefs().getString(keys::ClickedOnAds, ""), values::yes);
    EXPECT_FALSE(prefs().has(keys::BannerClicked));
    game->restart();
    game->wait(0.3);
    game->press("btLevel");
    game->wait(1.0);
    ASSERT_EQ(prefs().getString(keys::myLevelName, ""), values::Night);
    EXPECT_EQ(need("btStartCapture").get<Renderer>()->material->path, "Materials/btns/start");
    game->press("btStart");
    EXPECT_EQ(status(), states::onHelp);
}

TEST_F(AdsWrapperTest, AClickOnTheBannerIsRecordedApart) {
    pressStart();
    ads->last(false)->click();
    EXPECT_EQ(prefs().getString(keys::BannerClicked, ""), values::yes);
    // Reads no and not the empty default, so the key has been written by now and the banner's
    // click left it alone.
    EXPECT_EQ(prefs().getString(keys::ClickedOnAds, ""), values::no);
}

TEST(AdsWithoutAnSdkTest, TheGameRunsWithoutAds) {
    DriverOptions noSdk;
    // The factory yields no service, so there is nothing to request ads from and both pointers
    // stay null after the start.
    noSdk.ads = [] { return std::shared_ptr<AdService>(); };
    GameDriver game(noSdk);
    game.wait(0.3);
    game.press("btStart");
    auto& wrapper = *game.findAny("cubeAds")->get<ZelAdsHelper>();
    EXPECT_EQ(wrapper.interstitial, nullptr);
    EXPECT_EQ(wrapper.bannerV, nullptr);
    TextLabel& info = *game.findAny("txtAdsInfo")->get<TextLabel>();
    wrapper.myAdsShow();
    EXPECT_EQ(info.text, "interstitial is null");
    wrapper.bannerHide();
    EXPECT_EQ(info.text, "banner == null");
}

}  // namespace
}  // namespace pd::testing
