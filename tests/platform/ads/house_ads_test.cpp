/*
 * Checks the house ads from request to click, and the reading of their creatives from a file. A
 * request is answered only by update(), so tests move time by hand; overlay() then tells what to
 * draw, and press() tells whether an ad took a press. HouseAdsTest shares one service that fills
 * every request after one second, with callbacks that count into the fixture. CreativesFileTest
 * writes small files into a temporary folder of its own and also loads the shipped ones.
 */
#include "house_ads/house_ads.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/core/web_link.h"
#include "platform/resources/asset_node.h"

namespace pd {
namespace {

constexpr float kW = 390, kH = 844;

// One https and one http link, as both kinds must open.
std::vector<HouseCreative> twoCreatives() {
    return {{"ads/day.png", "Day", "Day", "https://example.com/day"}, {"ads/night.png", "Night", "Night", "http://example.com/night"}};
}

struct HouseAdsTest : ::testing::Test {
    HouseAdService ads{twoCreatives(), {.loadDelay = 1.0, .fillRate = 1.0, .seed = 5}};
    std::vector<std::string> opened, logged;
    int loaded = 0, failed = 0, leaving = 0;

    void SetUp() override {
        ads.setLinkOpener([this](const std::string& url) { opened.push_back(url); });
        ads.setLog([this](const std::string& line) { logged.push_back(line); });
    }
    std::shared_ptr<AdView> request(bool interstitial) {
        auto ad = interstitial ? ads.createInterstitial("unit") : ads.createBanner("unit", AdSize::SmartBanner, AdPosition::Top);
        // The callbacks may be set after load() because the answer never comes from inside it,
        // only from a later update().
        ad->load(AdRequest{});
        ad->onLoaded = [this] { ++loaded; };
        ad->onFailedToLoad = [this] { ++failed; };
        ad->onLeavingApplication = [this] { ++leaving; };
        return ad;
    }
    void loadedAfter(double seconds) {
        // Steps of 0.1 s; adding 0.5 rounds the number of steps, so 1 second gives 10 updates.
        for (int i = 0; i < int(seconds * 10 + 0.5); ++i) ads.update(0.1);
    }
};

TEST_F(HouseAdsTest, AnswersAfterTheLoadDelayFromUpdateOnly) {
    auto ad = request(true);
    ads.update(0);
    EXPECT_FALSE(ad->isLoaded());
    ads.update(0.99);
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_EQ(loaded, 0);
    // 0.99 + 0.01 reaches the delay of 1.0, and reaching it is enough.
    ads.update(0.01);
    EXPECT_TRUE(ad->isLoaded());
    // More time must not raise the callback again.
    ads.update(5);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(failed, 0);
}

TEST_F(HouseAdsTest, FillRateDecidesDeterministicallyBySeed) {
    // With no delay, a single update of zero seconds answers all 200 requests. The results are
    // read while the service still lives.
    auto outcomes = [](double fill, uint64_t seed) {
        HouseAdService service(twoCreatives(), {.loadDelay = 0, .fillRate = fill, .seed = seed});
        std::vector<std::shared_ptr<AdView>> views;
        for (int i = 0; i < 200; ++i) {
            views.push_back(service.createInterstitial("unit"));
            views.back()->load(AdRequest{});
        }
        service.update(0);
        std::vector<bool> r;
        for (auto& v : views) r.push_back(v->isLoaded());
        return r;
    };
    auto countFilled = [](const std::vector<bool>& v) { return std::count(v.begin(), v.end(), true); };
    EXPECT_EQ(countFilled(outcomes(0.0, 3)), 0);
    EXPECT_EQ(countFilled(outcomes(1.0, 3)), 200);
    auto half = outcomes(0.5, 3);
    EXPECT_EQ(half, outcomes(0.5, 3));
    // About 100 of 200 are expected with a standard deviation near 7, so 60 to 140 is a wide band
    // that still catches a fill rate that is ignored.
    EXPECT_GT(countFilled(half), 60);
    EXPECT_LT(countFilled(half), 140);
}

TEST_F(HouseAdsTest, AnUnfilledRequestFailsAndNeverShows) {
    // Without creatives there is nothing to fill with, so the request fails even at a fill rate of
    // 1.
    HouseAdService empty({}, {.loadDelay = 0, .fillRate = 1, .seed = 1});
    auto ad = empty.createInterstitial("unit");
    bool failedToLoad = false;
    ad->onFailedToLoad = [&] { failedToLoad = true; };
    ad->load(AdRequest{});
    empty.update(0);
    ad->show();
    EXPECT_TRUE(failedToLoad);
    EXPECT_FALSE(empty.coversScreen());
}

TEST_F(HouseAdsTest, BannerDrawsAtTheTopOnceLoadedAndShown) {
    auto banner = request(false);
    // Showing a banner early is remembered: it appears after loading without a second show().
    banner->show();
    EXPECT_FALSE(ads.overlay(kW, kH).banner) << "a banner still loading draws nothing";
    loadedAfter(1);
    auto o = ads.overlay(kW, kH);
    ASSERT_TRUE(o.banner);
    EXPECT_FALSE(o.interstitial);
    EXPECT_FLOAT_EQ(o.banner->rect.width, kW);
    // y grows upwards from the bottom of the screen, so the upper edge of a banner at the top is
    // at kH.
    EXPECT_FLOAT_EQ(o.banner->rect.y + o.banner->rect.height, kH);
    EXPECT_FALSE(ads.coversScreen()) << "a banner leaves the game its presses";
    banner->hide();
    EXPECT_FALSE(ads.overlay(kW, kH).banner);
}

// Sized in CSS pixels whatever the screen's density: a phone's 50-high banner, a close button
// of at least 44, on a phone of 390 x 844 CSS pixels.
TEST_F(HouseAdsTest, AdsAreSizedInCssPixels) {
    auto banner = request(false);
    auto interstitial = request(true);
    loadedAfter(1);
    banner->show();
    interstitial->show();
    struct Case {
        float density, cssWidth, cssHeight, banner, closeAtLeast;
    };
    // The banner height follows the CSS size, not the density: 50 on upright phones, 32 on a
    // screen 390 high and 90 on the largest one, where the close button must also outgrow 44.
    for (Case c : {Case{1, 390, 844, 50, 44}, Case{2, 390, 844, 50, 44}, Case{3, 390, 844, 50, 44},
                   Case{3, 360, 640, 50, 44}, Case{2, 844, 390, 32, 44}, Case{1, 1024, 768, 90, 61.44f}}) {
        SCOPED_TRACE(::testing::Message() << c.density << " x " << c.cssWidth << " x " << c.cssHeight);
        ads.setPixelDensity(c.density);
        // overlay() takes and returns device pixels. At density 3 a 390 x 844 screen is passed as
        // 1170 x 2532, and a banner 150 pixels high divides back to 50.
        auto o = ads.overlay(c.cssWidth * c.density, c.cssHeight * c.density);
        ASSERT_TRUE(o.banner && o.interstitial);
        EXPECT_FLOAT_EQ(o.banner->rect.height / c.density, c.banner);
        const ScreenRect& x = o.interstitial->closeButton;
        // The small addition absorbs float rounding in the division.
        EXPECT_GE(x.width / c.density + 1e-3f, c.closeAtLeast);
        EXPECT_FLOAT_EQ(x.width, x.height);
    }
}

TEST_F(HouseAdsTest, InterstitialCoversTheScreenUntilItsCloseButton) {
    auto ad = request(true);
    ad->show();
    EXPECT_FALSE(ads.coversScreen()) << "not loaded yet";
    loadedAfter(1);
    // The call before loading did not put the ad up, so it is made again now that the ad is
    // loaded.
    ad->show();
    ASSERT_TRUE(ads.coversScreen());
    EXPECT_FALSE(ad->isLoaded()) << "an interstitial shows once";
    auto o = ads.overlay(kW, kH).interstitial;
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->screen.contains(0, 0) && o->screen.contains(kW, kH));
    // True means that the ad took the press, even when nothing came of it: the ad stays open and
    // no link is followed.
    EXPECT_TRUE(ads.press(5, 5, kW, kH)) << "presses outside the creative are swallowed";
    EXPECT_TRUE(ads.coversScreen());
    EXPECT_EQ(leaving, 0);
    ScreenRect close = o->closeButton;
    EXPECT_TRUE(ads.press(close.x + close.width / 2, close.y + close.height / 2, kW, kH));
    EXPECT_FALSE(ads.coversScreen());
    EXPECT_FALSE(ads.press(5, 5, kW, kH)) << "after closing, presses reach the game again";
}

TEST_F(HouseAdsTest, ClickOnACreativeLeavesTheAppThroughItsLink) {
    auto interstitial = request(true);
    auto banner = request(false);
    loadedAfter(1);
    banner->show();
    auto b = ads.overlay(kW, kH).banner->rect;
    // One pixel under the banner's lower edge, so the press passes through to the game.
    EXPECT_FALSE(ads.press(kW / 2, b.y - 1, kW, kH)) << "below the banner is the game's";
    EXPECT_TRUE(ads.press(kW / 2, b.y + b.height / 2, kW, kH));
    // Shown only after the banner was pressed, because an open interstitial takes presses outside
    // its creative too.
    interstitial->show();
    auto c = ads.overlay(kW, kH).interstitial->creativeRect;
    EXPECT_TRUE(ads.press(c.x + c.width / 2, c.y + c.height / 2, kW, kH));
    EXPECT_EQ(leaving, 2);
    ASSERT_EQ(opened.size(), 2u);
    // Which creative an ad gets is not fixed here, so either link will do.
    for (auto& url : opened) EXPECT_TRUE(url == "https://example.com/day" || url == "http://example.com/night") << url;
    EXPECT_TRUE(logged.empty());
}

TEST_F(HouseAdsTest, ALinkThatIsNotHttpIsRefusedAndLoggedOnOneLine) {
    // The line break in the link checks that a logged link cannot spread over two lines.
    HouseAdService bad({{"ads/day.png", "Bad", "Bad", "file:///etc/passwd\nsecond line"}}, {.loadDelay = 0, .fillRate = 1, .seed = 1});
    bad.setLinkOpener([this](const std::string& url) { opened.push_back(url); });
    bad.setLog([this](const std::string& line) { logged.push_back(line); });
    auto ad = bad.createInterstitial("unit");
    ad->onLeavingApplication = [this] { ++leaving; };
    ad->load(AdRequest{});
    bad.update(0);
    ad->show();
    auto c = bad.overlay(kW, kH).interstitial->creativeRect;
    // The press is still taken by the ad although its link is refused, so it does not fall through
    // to the game.
    EXPECT_TRUE(bad.press(c.x + 1, c.y + 1, kW, kH));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(leaving, 0) << "the player did not leave the app";
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].find('\n'), std::string::npos);
    EXPECT_NE(logged[0].find("file:///etc/passwd"), std::string::npos);
}

TEST(WebLinkTest, OnlyHttpAndHttpsLinksPass) {
    // The scheme may be in capitals, and user names, ports and bracketed IPv6 hosts are allowed.
    for (const char* ok : {"http://a.example", "https://a.example/x?y=1", "HTTPS://A.EXAMPLE",
                           "https://user@a.example:8080/x", "http://[::1]:8080/"})
        EXPECT_TRUE(isWebLink(ok)) << ok;
    // Refused are other schemes, hosts that are empty even beside a port or user name, anything
    // before the scheme, and spaces or control characters anywhere.
    for (const char* no : {"", "https://", "ftp://a.example", "javascript:alert(1)", "file:///etc/passwd",
                           " https://a.example", "httpx://a.example", "-https://a.example", "https:///x",
                           "https://?q", "http://:8080/", "https://user@/x", "https://a.example/a b",
                           "https://a.example/\t", "https://a.example\r\nX: y", "https://a.example/\x7f",
                           "https://a.example/\x01"})
        EXPECT_FALSE(isWebLink(no)) << no;
}

TEST_F(HouseAdsTest, DestroyedAdsRaiseNothingAndDrawNothing) {
    auto interstitial = request(true);
    auto banner = request(false);
    // Destroyed while the request is still waiting: two seconds are well past the delay, yet
    // neither callback may come, and a later show() has no effect.
    interstitial->destroy();
    banner->destroy();
    loadedAfter(2);
    banner->show();
    interstitial->show();
    EXPECT_EQ(loaded + failed, 0);
    EXPECT_FALSE(interstitial->isLoaded());
    auto o = ads.overlay(kW, kH);
    EXPECT_FALSE(o.banner || o.interstitial);
}

TEST_F(HouseAdsTest, AnAdItsOwnerDroppedIsGone) {
    auto ad = request(true);
    loadedAfter(1);
    ad->show();
    // Gives up the test's only pointer without calling destroy(); that alone must take the ad off
    // the screen.
    ad.reset();
    EXPECT_FALSE(ads.coversScreen());
}

struct CreativesFileTest : ::testing::Test {
    // The process id keeps test runs at the same time out of each other's folder; SetUp clears
    // what an earlier run may have left.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("popdome_creatives_test_" + std::to_string(::getpid()));
    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "ads");
        // Not a real image: the loader accepts it, so these tests need only a file of that name.
        // No b.png is made, which the first broken entry relies on.
        std::ofstream(dir / "ads" / "a.png") << "png";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // loader reads it.
    void write(const std::string& text) { std::ofstream(dir / "ads" / "creatives.json") << text; }
};

TEST_F(CreativesFileTest, TheShippedCreativesLoad) {
    auto creatives = loadHouseCreatives(POPDOME_SOURCE_ASSETS);
    ASSERT_FALSE(creatives.empty());
    for (auto& c : creatives) {
        EXPECT_TRUE(isWebLink(c.link)) << c.link;
        EXPECT_FALSE(c.caption.empty());
    }
    // The captions speak the player's language.
    HouseAdService service(creatives, {});
    Strings german;
    german.load(POPDOME_SOURCE_ASSETS, "de");
    service.speak(german);
    // Tied to the first shipped creative and its German text, so a change to either needs a change
    // here. The English caption is kept beside the translated one.
    EXPECT_EQ(service.creatives()[0].caption, "Pop Dome: wie groß wird deine Welle?");
    EXPECT_EQ(service.creatives()[0].english, creatives[0].caption);
}

TEST_F(CreativesFileTest, ABrokenEntryNamesItsFileLineAndField) {
    struct Case {
        const char* text;
        const char* field;
        int line;
    };
    for (const Case& c : {
             Case{"{\"creatives\": [\n{\"image\": \"ads/b.png\", \"caption\": \"x\", \"link\": \"https://a.example\"}]}", "creatives/0/image", 2},
             Case{"{\"creatives\": [\n{\"image\": \"ads/a.png\", \"link\": \"https://a.example\"}]}", "creatives/0/caption", 2},
             Case{"{\"creatives\": [\n{\"drawn\": \"dusk\", \"caption\": \"x\", \"link\": \"https://a.example\"}]}", "creatives/0/drawn", 2},
             Case{"{\"creatives\": [\n{\"drawn\": \"day\", \"image\": \"ads/a.png\", \"caption\": \"x\", \"link\": \"https://a.example\"}]}", "creatives/0/drawn", 2},
             Case{"{\"creatives\": [\n{\"caption\": \"x\", \"link\": \"https://a.example\"}]}", "creatives/0/image", 2},
         }) {
        write(c.text);
        try {
            loadHouseCreatives(dir.string());
            // Reached only if the loader threw nothing, which would otherwise pass unnoticed.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const AssetError& e) {
            EXPECT_EQ(e.field, c.field);
            EXPECT_EQ(e.line, c.line) << e.what();
            EXPECT_NE(e.file.find("creatives.json"), std::string::npos);
        }
    }
}

TEST_F(CreativesFileTest, ACreativeWithABadLinkIsSkippedWithOneLine) {
    write("{\"creatives\": [\n"
          "{\"image\": \"ads/a.png\", \"caption\": \"first\", \"link\": \"https://a.example\"},\n"
          "{\"image\": \"ads/a.png\", \"caption\": \"bad\",\n \"link\": \"javascript:x\"},\n"
          "{\"image\": \"ads/a.png\", \"caption\": \"last\", \"link\": \"http://b.example/\"}]}");
    ::testing::internal::CaptureStderr();
    auto creatives = loadHouseCreatives(dir.string());
    std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(creatives.size(), 2u);
    EXPECT_EQ(creatives[0].caption, "first");
    EXPECT_EQ(creatives[1].caption, "last");
    // Exactly one line break means one message, for the bad entry alone.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("creatives.json:4: field 'creatives/1/link'"), std::string::npos) << said;
}

}  // namespace
}  // namespace pd
