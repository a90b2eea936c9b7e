// The house ads drawn over the game: the banner across the top, the interstitial over everything.
#include "headless/driver.h"
#include "house_ads/house_ads.h"
#include "render/render_fixture.h"

namespace pd::testing {
namespace {

struct AdOverlayRender : RenderTest {
    std::shared_ptr<HouseAdService> ads =
        HouseAdService::fromAssets(POPDOME_SOURCE_ASSETS, {.loadDelay = 0.1, .fillRate = 1.0, .seed = 1});
    std::unique_ptr<Engine> engine;

    void SetUp() override {
        RenderTest::SetUp();
        EngineConfig cfg;
        cfg.prefs = std::make_shared<MemoryPrefsBackend>();
        cfg.loadScene = false;
        cfg.ads = ads;
        engine = std::make_unique<Engine>(cfg);
    }
    std::shared_ptr<AdView> shown(std::shared_ptr<AdView> ad) {
        ad->load({});
        engine->frame(0.2);
        ad->show();
        return ad;
    }
    // Whether a rectangle of the picture holds both light and dark pixels (a face with a mark on it).
    static bool marked(const render::Image& img, const ScreenRect& r) {
        bool light = false, dark = false;
        for (int y = int(r.y); y < int(r.y + r.height); ++y)
            for (int x = int(r.x); x < int(r.x + r.width); ++x) {
                render::Rgba c = img.at(x, y);
                light = light || c.r + c.g + c.b > 600;
                dark = dark || c.r + c.g + c.b < 150;
            }
        return light && dark;
    }
};

TEST_F(AdOverlayRender, TheBannerRunsAcrossTheTopWithItsCreativeAndCaption) {
    const int w = 390, h = 844;
    auto banner = shown(ads->createBanner("banner", AdSize::SmartBanner, AdPosition::Top));
    render::Image img = draw(*engine, w, h);
    ScreenRect rect = ads->overlay(w, h).banner->rect;
    EXPECT_TRUE(marked(img, {rect.x + rect.height, rect.y, rect.width - rect.height, rect.height})) << "caption text";
    render::Rgba below = img.at(w / 2, int(rect.y) - 10);
    EXPECT_TRUE(near(below, 0, 0, 0)) << "the game below is left alone " << str(below);
    banner->hide();
    EXPECT_FALSE(marked(draw(*engine, w, h), rect));
}

TEST_F(AdOverlayRender, TheInterstitialCoversTheScreenWithACloseButton) {
    for (auto [w, h] : {std::pair{390, 844}, std::pair{844, 390}}) {
        auto ad = shown(ads->createInterstitial("interstitial"));
        render::Image img = draw(*engine, w, h);
        AdsOverlay o = ads->overlay(float(w), float(h));
        ASSERT_TRUE(o.interstitial);
        EXPECT_TRUE(marked(img, o.interstitial->closeButton));
        const ScreenRect& c = o.interstitial->creativeRect;
        EXPECT_TRUE(marked(img, c)) << "image and caption";
        // Outside the creative the game is dimmed, not replaced by white.
        render::Rgba edge = img.at(int(c.x / 2), int(c.y / 2));
        EXPECT_LT(edge.r + edge.g + edge.b, 100) << str(edge);
        ad->destroy();
    }
}

// A drawn picture has a pixel for each of the creative box's on a 390-point phone of three
// pixels a point (the box less its margins).
TEST_F(AdOverlayRender, EveryCreativesPictureIsOneTheRendererReads) {
    auto ad = shown(ads->createInterstitial("interstitial"));
    float boxWidth = 0.9f * ads->overlay(1170, 2532).interstitial->creativeRect.width;
    for (const HouseCreative& c : loadHouseCreatives(POPDOME_SOURCE_ASSETS)) {
        if (c.drawn) {
            EXPECT_GE(float(c.drawn->picture().width), boxWidth) << c.drawn->name();
            continue;
        }
        EXPECT_GT(render::readImage(std::string(POPDOME_SOURCE_ASSETS) + "/" + c.image).width, 0) << c.image;
    }
}

// The picture of a drawn creative is on screen, the right way up, the first time the ad shows it,
// with no frame at rest before to draw it in: the picture's pixels are where the caption's panel
// is not, above the caption.
TEST_F(AdOverlayRender, ADrawnCreativeShowsWholeTheFirstTimeItIsShown) {
    const int w = 390, h = 844;
    auto ad = shown(ads->createInterstitial("interstitial"));
    AdsOverlay o = ads->overlay(w, h);
    ASSERT_TRUE(o.interstitial && o.interstitial->creative.drawn);
    render::Image img = draw(*engine, w, h);
    const ScreenRect& c = o.interstitial->creativeRect;
    int x0 = w, y0 = h, x1 = 0, y1 = 0;
    for (int y = int(c.y + c.height * 0.3f); y < int(c.y + c.height); ++y)
        for (int x = int(c.x); x < int(c.x + c.width); ++x)
            if (!near(img.at(x, y), 0.97f, 0.97f, 0.95f, 6)) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    ASSERT_GT(x1 - x0, 100) << "no picture";
    const Picture& p = o.interstitial->creative.drawn->picture();
    for (float u : {0.1f, 0.5f, 0.9f})
        for (float v : {0.1f, 0.5f, 0.9f}) {
            const uint8_t* t = &p.rgba[(size_t(v * float(p.height)) * size_t(p.width) + size_t(u * float(p.width))) * 4];
            render::Rgba shown = img.at(x0 + int(u * float(x1 - x0)), y0 + int(v * float(y1 - y0)));
            EXPECT_TRUE(near(shown, t[0] / 255.0f, t[1] / 255.0f, t[2] / 255.0f, 40))
                << "at " << u << ", " << v << ": " << str(shown) << " for " << int(t[0]) << "," << int(t[1]) << "," << int(t[2]);
        }
}

// The creatives' pictures are drawn a little on every frame after the first, a game in play too,
// so that a game started at once still finds them whole by its banner's wave; more at rest.
struct AdPicturesRender : RenderTest {
    std::unique_ptr<GameDriver> game = std::make_unique<GameDriver>(DriverOptions{});
    // How many goes of drawing the pictures have had after `n` more frames drawn one by one.
    int goesAfter(int n) {
        for (int i = 0; i < n; ++i) {
            game->frames(1);
            RenderTest::draw(game->engine(), game->engine().width(), game->engine().height());
        }
        int goes = 0;
        for (const HouseCreative& c : game->session().houseAds()->creatives()) goes += c.drawn ? c.drawn->goes() : 0;
        return goes;
    }
};

TEST_F(AdPicturesRender, TheyAreDrawnOnEveryFrameButTheFirstInPlayToo) {
    game->press("btStart");
    game->wait(1);
    game->press("btPanel");
    EXPECT_EQ(goesAfter(1), 0) << "drawn before the first frame was shown";
    EXPECT_EQ(goesAfter(20), 20) << "a game in play leaves them a sliver of each frame";
}

}  // namespace
}  // namespace pd::testing
