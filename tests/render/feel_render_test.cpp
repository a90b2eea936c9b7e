// What a player sees of the game's feel, measured on the rendered picture: the rim of a Day bubble
// against the water, the spinning wings while the fly thrusts, the arena's edge on the water, the
// flash of a pop and the "+1" that fades once it has been seen.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>

#include "headless/driver.h"
#include "render/render_fixture.h"
#include "state/keys.h"

namespace pd::testing {
namespace {

struct Screen {
    int w, h;
};
const Screen kScreens[] = {{390, 844}, {844, 390}};

// Relative luminance of an sRGB colour, and the contrast ratio of two colours.
double luminance(render::Rgba c) {
    auto lin = [](uint8_t v) {
        double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
double contrast(render::Rgba a, render::Rgba b) {
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct FeelRender : RenderTest {
    std::unique_ptr<GameDriver> game;

    void startGame(Screen s, const std::string& level = values::Day) {
        DriverOptions o;
        o.width = s.w;
        o.height = s.h;
        o.initialStore[keys::myLevelName] = level;
        o.initialStore[keys::high(values::Day, keys::suffix::placeDoneCount(1))] = 1;
        game = std::make_unique<GameDriver>(o);
        game->wait(3);
        game->press("btStart");
        game->wait(1);
        game->press("btPanel");
        game->wait(2);
    }
    Engine& engine() { return game->engine(); }
    render::Image draw() { return RenderTest::draw(engine(), engine().width(), engine().height()); }
    Vec3 onScreen(Vec3 world) { return screenPoint(engine(), world, engine().width(), engine().height()); }
    // The picture with and without `hide` holding its renderers off.
    std::pair<render::Image, render::Image> withAndWithout(const std::function<void(bool)>& hide) {
        render::Image with = draw();
        hide(true);
        render::Image without = draw();
        hide(false);
        return {with, without};
    }
    static std::function<void(bool)> renderersOf(std::vector<GameObject*> objects) {
        return [objects](bool off) {
            for (GameObject* o : objects)
                for (auto& c : o->components())
                    if (auto* r = dynamic_cast<Renderer*>(c.get())) r->setEnabled(!off);
        };
    }
    std::vector<GameObject*> bubbles() {
        std::vector<GameObject*> found;
        for (GameObject* o : engine().scene().all())
            if (o->name().find("(Bubs)") != std::string::npos) found.push_back(o);
        return found;
    }
    // Holds the fly still far from every bubble, so nothing is popped while a test looks.
    void keepTheFlyAway() { game->parkTheFly(); }
};

// Per direction round a bubble, the strongest contrast of its outline with the water just behind it.
std::vector<double> rimContrasts(const render::Image& with, const render::Image& without, Vec3 centre, float radius) {
    std::vector<double> best;
    for (int k = 0; k < 24; ++k) {
        double a = k * 2 * M_PI / 24, most = 1;
        for (float f = 0.8f; f <= 1.06f; f += 0.01f) {
            int x = int(centre.x + std::cos(a) * radius * f), y = int(centre.y + std::sin(a) * radius * f);
            if (x < 0 || y < 0 || x >= with.width || y >= with.height) continue;
            most = std::max(most, contrast(with.at(x, y), without.at(x, y)));
        }
        best.push_back(most);
    }
    return best;
}

TEST_F(FeelRender, DayBubblesShowARimOfAtLeastThreeToOneAgainstTheWater) {
    for (Screen s : kScreens) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        startGame(s);
        keepTheFlyAway();
        std::vector<GameObject*> all = bubbles();
        for (GameObject* b : all) {
            // Alone on the water: another film in front would hide this one's rim.
            std::vector<GameObject*> others;
            std::copy_if(all.begin(), all.end(), std::back_inserter(others), [&](GameObject* o) { return o != b; });
            renderersOf(others)(true);
            auto [with, without] = withAndWithout(renderersOf({b}));
            renderersOf(others)(false);
            Vec3 c = onScreen(b->transform().position());
            float radius = distance(onScreen(b->transform().position() + Vec3{b->transform().lossyScale().x * 0.5f, 0, 0}), c);
            std::vector<double> rim = rimContrasts(with, without, c, radius);
            std::sort(rim.begin(), rim.end());
            double median = rim[rim.size() / 2], least = rim.front();
            std::printf("%dx%d %s: rim contrast median %.2f, least %.2f\n", s.w, s.h, b->name().c_str(), median, least);
            EXPECT_GE(median, 3.0) << b->name();
            EXPECT_GE(least, 2.0) << b->name();
        }
    }
}

TEST_F(FeelRender, TheSpinningWingsShowWhileTheFlyThrustsOnBothLevels) {
    for (const char* level : {values::Day, values::Night})
        for (Screen s : kScreens) {
            SCOPED_TRACE(std::string(level) + " " + std::to_string(s.w) + "x" + std::to_string(s.h));
            startGame(s, level);
            game->press("btPanel");
            game->wait(0.1);
            GameObject* left = game->find("wing_rotate_left");
            GameObject* right = game->find("wing_rotate_right");
            ASSERT_TRUE(left && right);
            ASSERT_TRUE(left->get<Renderer>()->visible());
            auto [with, without] = withAndWithout(renderersOf({left, right}));
            // The wing's own pixels: the strongest contrast in a small square round each wing's middle.
            for (GameObject* wing : {left, right}) {
                Vec3 c = onScreen(wing->transform().position());
                double most = 1;
                for (int dy = -3; dy <= 3; ++dy)
                    for (int dx = -3; dx <= 3; ++dx)
                        most = std::max(most, contrast(with.at(int(c.x) + dx, int(c.y) + dy), without.at(int(c.x) + dx, int(c.y) + dy)));
                std::printf("%s %dx%d %s: contrast %.2f\n", level, s.w, s.h, wing->name().c_str(), most);
                EXPECT_GE(most, 1.6) << wing->name();
            }
        }
}

TEST_F(FeelRender, TheArenasEdgeIsDrawnOnTheWaterWhereTheDomeStands) {
    for (Screen s : kScreens) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        startGame(s);
        keepTheFlyAway();
        GameObject* dome = game->find("kupol_SpherePound");
        ASSERT_TRUE(dome);
        Material& m = const_cast<Material&>(*dome->get<Renderer>()->material);
        Color edge = m.edge;
        auto [with, without] = withAndWithout([&](bool off) { m.edge = off ? Color{0, 0, 0, 0} : edge; });
        const Mesh& mesh = *dome->get<Renderer>()->mesh;
        float radius = mesh.boundsMax.x;
        Vec3 centre = dome->transform().position();
        int seen = 0, inside = 0;
        for (int k = 0; k < 36; ++k) {
            double a = k * 2 * M_PI / 36;
            Vec3 p = onScreen(centre + Vec3{float(std::cos(a)) * radius, 0, float(std::sin(a)) * radius});
            if (p.x < 2 || p.y < 2 || p.x >= s.w - 2 || p.y >= s.h - 2) continue;
            ++inside;
            int most = 0;
            for (int d = -2; d <= 2; ++d)
                for (int e = -2; e <= 2; ++e)
                    most = std::max(most, difference(with.at(int(p.x) + d, int(p.y) + e), without.at(int(p.x) + d, int(p.y) + e)));
            seen += most > 60;
            // Half way in, the water is untouched.
            Vec3 q = onScreen(centre + Vec3{float(std::cos(a)) * radius * 0.5f, 0, float(std::sin(a)) * radius * 0.5f});
            EXPECT_EQ(difference(with.at(int(q.x), int(q.y)), without.at(int(q.x), int(q.y))), 0);
        }
        EXPECT_GT(inside, 8);
        // The time and the buttons may lie over a stretch of it.
        EXPECT_GE(seen, inside * 9 / 10);
    }
}

// The fly is put on a bubble through the capsule it follows; the pop is the game's own.
TEST_F(FeelRender, APopFlashesWhereTheBubbleWasAndTheHundredthPopsPlusOneFadesAway) {
    for (Screen s : kScreens) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        startGame(s);
        game->prefs().setInt(keys::whole_bubbles, 99);
        GameObject* b = bubbles().front();
        Vec3 at = b->transform().position();
        float radius = b->transform().lossyScale().x * 0.5f;
        GameObject* capsule = game->find("Capsule");
        Vec3 field = game->find("SpherePound")->transform().position() - game->find("SphereZero")->transform().position();
        capsule->get<RigidBody>()->velocity = {};
        capsule->transform().setPosition({at.x - field.x, capsule->transform().position().y, at.z - field.z});
        int popped = game->prefs().getInt(keys::whole_bubbles, 0);
        // Drawn frame by frame, as a player's screen is, so the renderer sees the film go.
        for (int i = 0; i < 10 && popped == 99; ++i, popped = game->prefs().getInt(keys::whole_bubbles, 0)) {
            draw();
            game->steps(1);
        }
        ASSERT_GE(popped, 100);  // a neighbour within the body's reach may go in the same step
        game->parkTheFly();
        GameObject* plus = game->find("txt+1");
        ASSERT_TRUE(plus);
        auto plusShows = [&] {
            auto [with, without] = withAndWithout([&](bool off) { plus->setActive(!off); });
            Vec3 p = onScreen(plus->transform().position());
            int most = 0;
            for (int d = -20; d <= 20; ++d)
                most = std::max(most, difference(with.at(int(p.x) + d, int(p.y)), without.at(int(p.x) + d, int(p.y))));
            return most;
        };
        // Brighter round where the film was than once the flash is over.
        render::Image flash = draw();
        EXPECT_GT(plusShows(), 100) << "+1 does not show at the hundredth pop";
        game->wait(0.6);
        render::Image after = draw();
        double gained = 0;
        int n = 0;
        for (int k = 0; k < 24; ++k) {
            double a = k * 2 * M_PI / 24, most = -1;
            for (float f = 0.5f; f <= 1.5f; f += 0.05f) {
                Vec3 p = onScreen(at + Vec3{float(std::cos(a)) * radius * f, 0, float(std::sin(a)) * radius * f});
                if (p.x < 0 || p.y < 0 || p.x >= s.w || p.y >= s.h) continue;
                most = std::max(most, luminance(flash.at(int(p.x), int(p.y))) - luminance(after.at(int(p.x), int(p.y))));
            }
            if (most > -1) gained += most, ++n;
        }
        ASSERT_GT(n, 0);
        std::printf("%dx%d: the flash adds %.3f luminance round the popped bubble\n", s.w, s.h, gained / n);
        EXPECT_GT(gained / n, 0.15);

        // Its animation over, "+1" fades and is gone.
        game->wait(1.5);
        EXPECT_EQ(plusShows(), 0) << "+1 still shows";
    }
}

}  // namespace
}  // namespace pd::testing
