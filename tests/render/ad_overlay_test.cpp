// The house ads drawn over the game: the banner across the top, the interstitial over everything.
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

TEST_F(AdOverlayRender, EveryCreativesPictureIsOneTheRendererReads) {
    for (const HouseCreative& c : loadHouseCreatives(POPDOME_SOURCE_ASSETS))
        EXPECT_GT(render::readImage(std::string(POPDOME_SOURCE_ASSETS) + "/" + c.image).width, 0) << c.image;
}

}  // namespace
}  // namespace pd::testing
