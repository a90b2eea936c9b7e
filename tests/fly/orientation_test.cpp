// The canvas tells the screen's shape: the camera takes the viewpoint of the orientation, the
// orientation is recorded, and turning to landscape hides the banner.
#include "fly_fixture.h"
#include "support/fake_ads.h"

namespace pd::testing {
namespace {

// Resizes the screen or the canvas, runs a frame and reads what the orientation watch left behind:
// the camera's position, the stored orientation and the banner's state. The watch acts when the
// canvas changes and is idle otherwise, so some tests first overwrite its results to see whether
// it writes them again. The start of a game is tested apart from later turns, because it picks the
// viewpoint and decides about the banner by itself.
constexpr Vec3 kLandscapeCamera{477, 333, 668};
// Directly above kSpherePound; the landscape viewpoint differs by 3 units in x alone.
constexpr Vec3 kPortraitCamera{480, 333, 668};

struct OrientationTest : FlyTest {
    Vec3 camera() { return game->engine().mainCamera()->transform().position(); }
    std::string orientation() { return prefs().getString(keys::ScreenOrientation, ""); }
    std::string info() { return need("txtAdsInfo").get<TextLabel>()->text; }
    // Forget what the watch last did, to see whether it acts again.
    void scramble() {
        // Neither value is one the watch writes, so either of them changing proves that it acted.
        prefs().setString(keys::ScreenOrientation, "unknown");
        game->engine().mainCamera()->transform().setPosition({0, 0, 0});
    }
};

TEST_F(OrientationTest, TheScreensShapeDecidesTheViewpoint) {
    struct Case {
        int w, h;
        const char* orientation;
        Vec3 camera;
    };
    // Landscape means strictly wider than tall: 500x500 still counts as portrait, and one more
    // pixel of width tips it over.
    for (Case c : {Case{844, 390, values::Landscape, kLandscapeCamera}, {390, 844, values::Portrait, kPortraitCamera},
                   {500, 500, values::Portrait, kPortraitCamera}, {501, 500, values::Landscape, kLandscapeCamera},
                   {1080, 2340, values::Portrait, kPortraitCamera}}) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        game->screen(c.w, c.h);
        // A single frame must be enough for the watch to notice the new size.
        game->frames(1);
        EXPECT_EQ(orientation(), c.orientation);
        EXPECT_EQ(camera(), c.camera);
    }
}

TEST_F(OrientationTest, TheStartTakesTheViewpointOfTheScreenItFinds) {
    for (auto [w, h, expected] : {std::tuple{844, 390, kLandscapeCamera}, {390, 844, kPortraitCamera}}) {
        // The size is given at boot and the test runs no frame of its own, so the viewpoint has to
        // be right without a later turn.
        boot(options(1, w, h));
        EXPECT_EQ(camera(), expected);
        EXPECT_EQ(orientation(), expected == kLandscapeCamera ? values::Landscape : values::Portrait);
    }
}

TEST_F(OrientationTest, TheWholeArenaStaysInViewEitherWay) {
    // The fly's body reaches about 40 units from the centre before the dome stops the capsule.
    const float reach = 40;
    for (auto [w, h] : {std::pair{390, 845}, {845, 390}, {1080, 2340}, {2340, 1080}, {600, 600}}) {
        SCOPED_TRACE(::testing::Message() << w << "x" << h);
        game->screen(w, h);
        game->frames(1);
        Camera& cam = *game->engine().mainCameraComponent();
        // Sixteen points 22.5 degrees apart make a full circle at the fly's fixed height of 0.8.
        // For i = 4 the angle is 90 degrees and the point is about (520, 0.8, 668).
        for (int i = 0; i < 16; ++i) {
            float a = float(i) * 22.5f * kDegToRad;
            Vec3 edge = kSpherePound + Vec3{std::sin(a) * reach, 0.8f, std::cos(a) * reach};
            Vec3 p = cam.worldToScreenPoint(edge, float(w), float(h));
            EXPECT_GT(p.x, 0);
            EXPECT_LT(p.x, w);
            EXPECT_GT(p.y, 0);
            EXPECT_LT(p.y, h);
        }
    }
}

TEST_F(OrientationTest, AFrameWithTheCanvasUnchangedDoesNothing) {
    // Lets the changes made by the start pass first; otherwise they could overwrite the scrambled
    // values and look like a reaction.
    game->wait(0.5);
    scramble();
    game->wait(0.5);
    EXPECT_EQ(orientation(), "unknown");
    EXPECT_EQ(camera(), Vec3{});
}

TEST_F(OrientationTest, AScaleOnlyChangeOfTheCanvasCountsAsATurn) {
    game->wait(0.2);
    scramble();
    // The screen keeps its size, so the scale is the sole change the watch can see. The shape is
    // still taller than wide, hence portrait again.
    at("Canvas").setLocalScale({2, 2, 2});
    game->frames(1);
    EXPECT_EQ(orientation(), values::Portrait);
    EXPECT_EQ(camera(), kPortraitCamera);
}

TEST_F(OrientationTest, TurningToLandscapeHidesTheBannerAndTurningBackDoesNotShowIt) {
    game->wait(1);
    game->press("btStart");  // asks for a fresh banner
    game->wait(1);
    FakeAdView* banner = ads->last(false);
    ASSERT_NE(banner, nullptr);
    // Shown by hand, so that the hiding after the turn is a visible change and not the state the
    // banner was already in.
    banner->show();
    game->screen(844, 390);
    game->frames(1);
    EXPECT_FALSE(banner->shown);
    game->screen(390, 844);
    game->frames(1);
    // Turning back leaves the banner as it was; showing it again is not the watch's work.
    EXPECT_FALSE(banner->shown);
}

TEST_F(OrientationTest, AtTheStartTheBannerFollowsTheWaveSizeAndOrientation) {
    // A resumed game brings its wave size back before the check.
    struct Case {
        int wave, w, h;
        const char* infoStart;
    };
    // The wave size is weighed first: 9 gives the light's message in both orientations. From 10 on
    // the orientation counts, with portrait reporting on the banner's loading and landscape
    // reporting no banner.
    for (Case c : {Case{10, 390, 844, "BannerLoaded = "}, {25, 390, 844, "BannerLoaded = "},
                   {9, 390, 844, "Directional Light.enabled = "}, {10, 844, 390, "banner == null"},
                   {9, 844, 390, "Directional Light.enabled = "}}) {
        SCOPED_TRACE(::testing::Message() << c.wave << " " << c.w << "x" << c.h);
        boot(options(1, c.w, c.h));
        prefs().setString(keys::paused, values::True);
        prefs().setInt(keys::sostoyanie_bubbles_are_present, c.wave);
        // The boot sets the screen's shape, but the pause and the wave size take effect through
        // this restart, so they are stored before it.
        game->restart();
        // rfind from position 0 matches at the very start or not at all, so this compares the
        // beginning of the message and leaves its ending free.
        EXPECT_EQ(info().rfind(c.infoStart, 0), 0u) << info();
    }
}

}  // namespace
}  // namespace pd::testing
