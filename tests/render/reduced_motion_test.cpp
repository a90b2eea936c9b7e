// Less motion, for players who ask for it: the begin screen drawn a second apart is the same
// picture, where the water otherwise keeps moving; a pop's burst fades without spreading.
#include "headless/driver.h"
#include "gl/frame_memory.h"
#include "render/render_fixture.h"

namespace pd::testing {
namespace {

struct ReducedMotion : RenderTest {};

int pixelsThatDiffer(const render::Image& a, const render::Image& b) {
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) n += difference(a.at(x, y), b.at(x, y)) > 6;
    return n;
}

TEST_F(ReducedMotion, TheWaterStandsStill) {
    constexpr int w = 180, h = 390;
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        renderer = std::make_unique<render::GlRenderer>(render::RenderConfig{POPDOME_SOURCE_ASSETS, "", reduced});
        DriverOptions o;
        o.width = w;
        o.height = h;
        GameDriver game(o);
        game.wait(3);  // the title has come in and rests
        render::Image before = draw(game.engine(), w, h);
        game.wait(1);
        int moved = pixelsThatDiffer(before, draw(game.engine(), w, h));
        if (reduced) EXPECT_EQ(moved, 0);
        else EXPECT_GT(moved, w * h / 4);
    }
}

// A bubble seen in one frame and gone in the next bursts; the burst's halos over its life.
std::vector<std::vector<render::Halo>> burstOverTime(bool lessMotion) {
    render::PopBursts bursts(lessMotion);
    render::SceneView shown, gone;
    shown.burstables = {{1, {0, 0, 0}, {1, 1, 1}, 2}, {2, {9, 0, 0}, {1, 1, 1}, 2}};
    gone.burstables = {shown.burstables[1]};
    bursts.update(shown, 0);
    std::vector<std::vector<render::Halo>> life;
    for (float t : {0.0f, 0.1f, 0.2f, 0.3f}) {
        render::SceneView v = gone;
        bursts.update(v, t);
        life.push_back(v.halos);
    }
    return life;
}

TEST_F(ReducedMotion, APopsBurstFadesInPlaceInsteadOfSpreading) {
    for (bool lessMotion : {false, true}) {
        SCOPED_TRACE(lessMotion ? "reduced motion" : "full motion");
        auto life = burstOverTime(lessMotion);
        ASSERT_FALSE(life.front().empty());
        float firstRadius = life.front().front().radius, lastRadius = life.back().front().radius;
        float firstLight = life.front().front().color.x, lastLight = life.back().front().color.x;
        EXPECT_LT(lastLight, firstLight) << "it fades either way";
        if (lessMotion) EXPECT_EQ(lastRadius, firstRadius);
        else EXPECT_GT(lastRadius, firstRadius * 1.3f);
    }
}

}  // namespace
}  // namespace pd::testing
