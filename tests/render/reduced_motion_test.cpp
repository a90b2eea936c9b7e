// Less motion, for players who ask for it: the begin screen drawn a second apart is the same
// picture, where the water otherwise keeps moving.
#include "headless/driver.h"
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

}  // namespace
}  // namespace pd::testing
