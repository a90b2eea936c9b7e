// The real game rendered: the begin screen and a game in play, in portrait and in landscape,
// checked at the screen points of named objects.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "headless/driver.h"
#include "gl/still_picture.h"
#include "render/render_fixture.h"
#include "state/game_rules.h"
#include "state/keys.h"
#include "state/object_names.h"

namespace pd::testing {
namespace {

struct Screen {
    int w, h;
};
const Screen kScreens[] = {{390, 844}, {844, 390}};

struct GameRender : RenderTest {
    std::unique_ptr<GameDriver> game;

    void boot(Screen s, std::function<void(Prefs&)> prefs = {}) {
        DriverOptions o;
        o.width = s.w;
        o.height = s.h;
        game = std::make_unique<GameDriver>(o);
        if (prefs) {
            prefs(game->prefs());
            game->restart();
        }
        game->wait(3);  // the begin screen has come in
    }
    void startGame() {
        game->press("btStart");
        game->wait(1);
        game->press("btPanel");
        game->wait(2);
    }
    Engine& engine() { return game->engine(); }
    GameObject& need(const std::string& name) {
        GameObject* o = game->find(name);
        if (!o) throw std::runtime_error("no active object " + name);
        return *o;
    }
    render::Image draw() { return RenderTest::draw(engine(), engine().width(), engine().height()); }
    Vec3 onScreen(Vec3 world) { return screenPoint(engine(), world, engine().width(), engine().height()); }
    // A point on an object's mesh, at fractions of its bounds in x and y (0.5, 0.5 is the middle).
    Vec3 pointOn(GameObject& o, float u, float v) {
        const Mesh& m = *o.get<Renderer>()->mesh;
        Vec3 local{m.boundsMin.x + (m.boundsMax.x - m.boundsMin.x) * u, m.boundsMin.y + (m.boundsMax.y - m.boundsMin.y) * v,
                   (m.boundsMin.z + m.boundsMax.z) * 0.5f};
        return onScreen(o.transform().localToWorld().transformPoint(local));
    }
    // How much the picture around an object's screen point changes when the object is not drawn.
    int contribution(GameObject& o, Vec3 screen, int halfWidth = 2, int halfHeight = 2) {
        render::Image with = draw();
        std::vector<Component*> drawn;
        for (auto& c : o.components())
            if ((dynamic_cast<Renderer*>(c.get()) || dynamic_cast<TextLabel*>(c.get())) && c->enabled()) drawn.push_back(c.get());
        for (Component* c : drawn) c->setEnabled(false);
        render::Image without = draw();
        for (Component* c : drawn) c->setEnabled(true);
        int most = 0;
        for (int dy = -halfHeight; dy <= halfHeight; ++dy)
            for (int dx = -halfWidth; dx <= halfWidth; ++dx) {
                int x = int(screen.x) + dx, y = int(screen.y) + dy;
                most = std::max(most, difference(with.at(x, y), without.at(x, y)));
            }
        return most;
    }
};

// The face shader lightens a face toward its top: at 80% of the height a face shows about its colour.
void expectFaceColour(const render::Image& img, Vec3 p, const Material& m, const std::string& what) {
    render::Rgba c = img.at(int(p.x), int(p.y));
    EXPECT_TRUE(near(c, m.color.r * 1.03f, m.color.g * 1.03f, m.color.b * 1.03f, 20)) << what << " shows " << str(c);
}

TEST_F(GameRender, TheBeginScreenShowsItsButtonsAndTitleInBothOrientations) {
    for (Screen s : kScreens) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        boot(s);
        render::Image img = draw();
        for (const char* face : {"btStartCapture", "btLevelCapture", "btScoreCapture", "btSoundCapture"}) {
            GameObject& o = need(face);
            Vec3 p = pointOn(o, 0.12f, 0.8f);
            ASSERT_GT(p.x, 0);
            ASSERT_LT(p.x, s.w);
            ASSERT_GT(p.y, 0);
            ASSERT_LT(p.y, s.h);
            expectFaceColour(img, p, *o.get<Renderer>()->material, face);
        }
        GameObject& title = need("txtAppName");
        EXPECT_GT(contribution(title, onScreen(title.transform().position()), 40, 6), 150);
    }
}

TEST_F(GameRender, AGameInPlayShowsTheFlyTheBubblesAndTheTimeInBothOrientations) {
    for (Screen s : kScreens) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        boot(s);
        startGame();
        GameObject& body = need("flyBody");
        EXPECT_GT(contribution(body, onScreen(body.transform().position())), 100);
        int bubbles = 0;
        for (GameObject* o : engine().scene().all())
            if (o->name().find("(Bubs)") != std::string::npos && o->get<Renderer>()) {
                ++bubbles;
                // The film's rim, a little inside its outline.
                Vec3 c = o->transform().position();
                float r = o->transform().lossyScale().x * 0.5f;
                EXPECT_GT(contribution(*o, onScreen(c + Vec3{r * 0.9f, 0, 0})), 40) << o->name();
            }
        EXPECT_GE(bubbles, 1);
        GameObject& time = need("txtTime");
        EXPECT_GT(contribution(time, onScreen(time.transform().position()), 40, 6), 150);
    }
}

// The ring where the dome meets the water marks the field during a run; the words of the other
// screens (begin, pause, game over) lie over that place, so it is not drawn there.
TEST_F(GameRender, TheArenaRingShowsDuringARunOnly) {
    auto ringDrawn = [&] {
        auto* dome = engine().scene().findComponent<Renderer>(objects::arenaDome);
        if (!dome) throw std::runtime_error("no arena dome");
        bool shown = dome->edgeShown;
        render::Image as = draw();
        dome->edgeShown = false;
        render::Image without = draw();
        dome->edgeShown = shown;
        int most = 0;
        for (int y = 0; y < engine().height(); ++y)
            for (int x = 0; x < engine().width(); ++x) most = std::max(most, difference(as.at(x, y), without.at(x, y)));
        return most > 60;
    };
    for (Screen s : kScreens) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        boot(s);
        EXPECT_FALSE(ringDrawn()) << "begin";
        startGame();
        EXPECT_TRUE(ringDrawn()) << "run";
        game->press("btPause");
        game->wait(0.5);
        ASSERT_EQ(game->prefs().getString(keys::game_status, ""), states::onPause);
        EXPECT_FALSE(ringDrawn()) << "pause";
        game->press("btResume");
        game->wait(0.5);
        EXPECT_TRUE(ringDrawn()) << "run again";
        game->wait(kGameSeconds + 5);
        ASSERT_EQ(game->prefs().getString(keys::game_status, ""), states::onGameOver);
        EXPECT_FALSE(ringDrawn()) << "game over";
    }
}

TEST_F(GameRender, AChangedLabelTextIsSeenAndAHiddenFaceIsNot) {
    boot({390, 844});
    startGame();
    GameObject& score = need("txtScore");
    Vec3 p = onScreen(score.transform().position());
    TextLabel& label = *score.get<TextLabel>();
    label.text = "1";
    render::Image before = draw();
    label.text = "888";
    render::Image after = draw();
    int changed = 0;
    for (int dy = -20; dy <= 20; ++dy)
        for (int dx = -60; dx <= 60; ++dx)
            changed += difference(before.at(int(p.x) + dx, int(p.y) + dy), after.at(int(p.x) + dx, int(p.y) + dy)) > 90;
    EXPECT_GT(changed, 60);

    GameObject& pause = need("btPause");
    GameObject* face = pause.findInChildren("btPauseCapture");
    GameObject& drawnFace = face && face->get<Renderer>() ? *face : pause;
    Vec3 corner = pointOn(drawnFace, 0.12f, 0.8f);
    const Material& m = *drawnFace.get<Renderer>()->material;
    expectFaceColour(draw(), corner, m, "the pause face");
    drawnFace.get<Renderer>()->setVisible(false);
    render::Rgba hidden = at(draw(), corner);
    EXPECT_FALSE(near(hidden, m.color.r, m.color.g, m.color.b, 40)) << str(hidden);
}

TEST_F(GameRender, AtNightTheBubblesGlowAndTheFlysLightsShine) {
    boot({390, 844}, [](Prefs& p) {
        p.setString("myLevelName", "Night");
        p.setInt("HighDayScore1DoneCount", 1);
    });
    startGame();
    GameObject& lamp = need("Fara1");
    Vec3 p = onScreen(lamp.transform().position());
    render::Image lit = draw();
    for (const char* name : {"Fara1", "Fara2"}) need(name).get<Light>()->setEnabled(false);
    render::Image dark = draw();
    EXPECT_GT(difference(lit.at(int(p.x), int(p.y)), dark.at(int(p.x), int(p.y))), 60);
    for (GameObject* o : engine().scene().all())
        if (o->name().find("(Bubs)") != std::string::npos && o->get<Renderer>()) {
            // A glowing bubble is brighter than the night water around it.
            render::Rgba c = at(dark, onScreen(o->transform().position()));
            render::Rgba water = at(dark, onScreen(o->transform().position() + Vec3{o->transform().lossyScale().x, 0, 0}));
            EXPECT_GT(c.r + c.g + c.b, water.r + water.g + water.b + 60) << o->name();
        }
}

}  // namespace
}  // namespace pd::testing

namespace pd::testing {
namespace {

// The window draws a picture that shows nothing new but the water at half its rate: the settled
// begin screen (its help screen's swinging label is far off screen) and a paused game. A game in
// play changes with every physics step.
TEST_F(GameRender, OnlyAPictureWhereNothingButTheWaterMovesCountsAsStill) {
    boot(kScreens[0]);
    // Of `frames` frames after one drawn now.
    auto stillFrames = [&](int frames) {
        draw();
        int still = 0;
        for (int i = 0; i < frames; ++i) {
            game->frames(1);
            draw();
            still += renderer->lastFrame().sameAsLast;
        }
        return still;
    };
    EXPECT_EQ(stillFrames(20), 20) << "begin screen";
    startGame();
    EXPECT_LE(stillFrames(30), 30 / 6) << "a game in play";  // frames with no physics step in them
    game->press("btPause");
    game->wait(3);
    EXPECT_EQ(stillFrames(20), 20) << "paused game";
    draw();
    game->screen(kScreens[1].w, kScreens[1].h);
    game->frames(1);
    draw();
    EXPECT_FALSE(renderer->lastFrame().sameAsLast) << "the phone turned";
}

}  // namespace
}  // namespace pd::testing

namespace pd::testing {
namespace {

// The high-score screen's wreaths are one picture painted three ways: each shows its own metal.
TEST_F(GameRender, TheHighScoreWreathsAreGoldSilverAndBronze) {
    boot({390, 844}, [](Prefs& p) {
        for (const char* key : {"HighDayScore1DoneCount", "HighDayScore2DoneCount", "HighDayScore3DoneCount"}) p.setInt(key, 1);
    });
    game->press("btScore");
    game->wait(2);
    struct Metal {
        const char* wreath;
        std::function<bool(float r, float g, float b)> looks;
        const char* like;
    };
    const Metal metals[] = {
        {"venok1", [](float r, float g, float b) { return r > g && g > b + 50; }, "gold: red over green well over blue"},
        {"venok2", [](float r, float g, float b) { return std::abs(r - b) < 25 && std::abs(g - b) < 25 && b > 120; }, "silver: a light grey"},
        {"venok3", [](float r, float g, float b) { return r > g + 30 && g > b; }, "bronze: red well over green over blue"},
    };
    render::Image with = draw();
    for (const Metal& m : metals) {
        GameObject& o = need(m.wreath);
        auto* wreathFace = o.get<Renderer>();
        wreathFace->setEnabled(false);
        render::Image without = draw();
        wreathFace->setEnabled(true);
        // The mean colour of the pixels the wreath itself draws.
        Vec3 low = pointOn(o, 0, 0), high = pointOn(o, 1, 1);
        float sum[3] = {0, 0, 0};
        int n = 0;
        for (int y = int(std::min(low.y, high.y)); y <= int(std::max(low.y, high.y)); ++y)
            for (int x = int(std::min(low.x, high.x)); x <= int(std::max(low.x, high.x)); ++x) {
                render::Rgba c = with.at(x, y);
                if (difference(c, without.at(x, y)) < 60) continue;
                sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, ++n;
            }
        ASSERT_GT(n, 20) << m.wreath << " is not drawn";
        EXPECT_TRUE(m.looks(sum[0] / n, sum[1] / n, sum[2] / n))
            << m.wreath << " should look " << m.like << ", is " << sum[0] / n << " " << sum[1] / n << " " << sum[2] / n;
    }
}

}  // namespace
}  // namespace pd::testing

namespace pd::testing {
namespace {

// While only the water moves, the window draws the water and lays the rest of the picture over
// it from a copy kept since the screen came to rest; the window itself has one sample per pixel
// and the renderer smooths edges in a picture of its own; a dense screen's water is drawn small
// and stretched. Each way, a frame must look as one drawn whole into a multisampled target, with
// the water still moving.
struct StillScreen {
    const char* name;
    std::function<void(Prefs&)> prefs;
    std::function<void(GameDriver&)> reach;
};
const StillScreen kStillScreens[] = {
    {"begin", {}, [](GameDriver&) {}},
    {"high scores", [](Prefs& p) { p.setInt("HighDayScore1DoneCount", 2), p.setInt("HighDayScore1", 81); },
     [](GameDriver& g) { g.press("btScore"), g.wait(2); }},
    {"night begin", [](Prefs& p) { p.setString("myLevelName", "Night"), p.setInt("HighDayScore1DoneCount", 1); },
     [](GameDriver&) {}},
};

TEST_F(GameRender, AScreenAtRestLooksTheSameDrawnFromItsKeptPicture) {
    struct Target {
        const char* name;
        int rendererSamples, targetSamples, waterShrink;
    };
    const Target targets[] = {{"multisampled target", 0, 4, 1}, {"as the window", 4, 1, 1}, {"dense screen", 0, 4, 2}};
    auto drawInto = [&](int samples) {
        render::RenderTarget target(engine().width(), engine().height(), samples);
        renderer->draw(engine(), engine().width(), engine().height());
        return target.read();
    };
    auto renderWith = [&](int samples, int waterShrink) {
        renderer = std::make_unique<render::GlRenderer>(
            render::RenderConfig{POPDOME_SOURCE_ASSETS, "", false, samples, waterShrink});
    };
    auto compare = [](const render::Image& a, const render::Image& b, int& most, int& moved) {
        most = moved = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                most = std::max(most, difference(a.at(x, y), b.at(x, y)));
                moved += difference(a.at(x, y), b.at(x, y)) > 3;
            }
    };
    for (const StillScreen& still : kStillScreens)
        for (Screen s : kScreens)
            for (const Target& t : targets) {
                SCOPED_TRACE(std::string(still.name) + " " + std::to_string(s.w) + "x" + std::to_string(s.h) + ", " + t.name);
                boot(s, still.prefs);
                still.reach(*game);
                renderWith(0, t.waterShrink);
                render::Image reference = drawInto(4);
                renderWith(t.rendererSamples, t.waterShrink);
                int most = 0, moved = 0;
                compare(drawInto(t.targetSamples), reference, most, moved);
                EXPECT_LE(most, 6) << "drawn whole";
                int wholeCalls = renderer->lastFrame().drawCalls;
                game->frames(2);
                render::Image before = drawInto(t.targetSamples);  // the first at rest: the rest of it is kept
                game->frames(30);
                render::Image kept = drawInto(t.targetSamples);
                ASSERT_TRUE(renderer->lastFrame().sameAsLast) << "the screen is not at rest";
                EXPECT_LT(renderer->lastFrame().drawCalls, wholeCalls) << "drawn whole again";
                renderWith(0, t.waterShrink);
                compare(kept, drawInto(4), most, moved);
                EXPECT_LE(most, 6) << "drawn from the kept picture";
                compare(kept, before, most, moved);
                EXPECT_GT(moved, s.w * s.h / 20) << "the water stood still";
            }
}

// A page that shows a still screen itself, put together as a browser does: the kept picture
// (colours premultiplied) over the small water that the renderer left in the canvas, stretched.
struct ComposingPage : render::PageLayers {
    render::Image kept;
    int smallWidth = 0, smallHeight = 0;  // none: the canvas at the screen's size
    void keep(render::Image picture) override { kept = std::move(picture); }
    void showSmall(int width, int height) override { smallWidth = width, smallHeight = height; }
    void showWhole(int, int) override { smallWidth = smallHeight = 0; }

    render::Image compose(const render::Image& canvas) const {
        render::Image out = kept;
        float sx = float(smallWidth) / float(kept.width), sy = float(smallHeight) / float(kept.height);
        for (int y = 0; y < kept.height; ++y)
            for (int x = 0; x < kept.width; ++x) {
                float u = (float(x) + 0.5f) * sx - 0.5f, v = (float(y) + 0.5f) * sy - 0.5f;
                int x0 = int(std::floor(u)), y0 = int(std::floor(v));
                float fx = u - float(x0), fy = v - float(y0);
                auto small = [&](int i, int j, int c) {
                    render::Rgba p = canvas.at(std::clamp(i, 0, smallWidth - 1), std::clamp(j, 0, smallHeight - 1));
                    return float(c == 0 ? p.r : c == 1 ? p.g : p.b);
                };
                uint8_t* o = &out.pixels[(size_t(y) * kept.width + x) * 4];
                for (int c = 0; c < 3; ++c) {
                    float water = (small(x0, y0, c) * (1 - fx) + small(x0 + 1, y0, c) * fx) * (1 - fy) +
                                  (small(x0, y0 + 1, c) * (1 - fx) + small(x0 + 1, y0 + 1, c) * fx) * fy;
                    o[c] = uint8_t(std::lround(std::min(255.0f, float(o[c]) + (1 - float(o[3]) / 255) * water)));
                }
                o[3] = 255;
            }
        return out;
    }
};

TEST_F(GameRender, AScreenAtRestHandedToThePageLooksAsTheRendererLaysItItself) {
    auto renderWith = [](std::shared_ptr<render::PageLayers> page) {
        return std::make_unique<render::GlRenderer>(render::RenderConfig{POPDOME_SOURCE_ASSETS, "", false, 0, 2, std::move(page)});
    };
    for (const StillScreen& still : kStillScreens)
        for (Screen s : kScreens) {
            SCOPED_TRACE(std::string(still.name) + " " + std::to_string(s.w) + "x" + std::to_string(s.h));
            boot(s, still.prefs);
            still.reach(*game);
            auto page = std::make_shared<ComposingPage>();
            std::unique_ptr<render::GlRenderer> handing = renderWith(page), laying = renderWith(nullptr);
            render::RenderTarget canvas(s.w, s.h, 1), window(s.w, s.h, 1);
            // The same frames, one coming to rest and two at rest, drawn both ways.
            for (int i = 0; i < 3; ++i) {
                game->frames(1);
                canvas.bind();
                handing->draw(engine(), s.w, s.h);
                window.bind();
                laying->draw(engine(), s.w, s.h);
            }
            ASSERT_EQ(std::pair(page->smallWidth, page->smallHeight), std::pair((s.w + 1) / 2, (s.h + 1) / 2)) << "not shown small";
            render::Image shown = page->compose(canvas.read()), laid = window.read();
            int most = 0;
            for (int y = 0; y < s.h; ++y)
                for (int x = 0; x < s.w; ++x) most = std::max(most, difference(shown.at(x, y), laid.at(x, y)));
            EXPECT_LE(most, 6) << "put together by the page";
        }
}

}  // namespace
}  // namespace pd::testing

namespace pd::testing {
namespace {

// Drawn small and stretched, the water keeps its colours, brightness and sparkle, by day and by
// night, at rest and in play: only detail finer than a pixel of the small picture is lost.
TEST_F(GameRender, WaterDrawnSmallLooksAsTheWholeWater) {
    struct Case {
        const char* name;
        std::function<void(Prefs&)> prefs;
        bool play;
    };
    const Case cases[] = {
        {"begin", {}, false},
        {"night begin", [](Prefs& p) { p.setString("myLevelName", "Night"), p.setInt("HighDayScore1DoneCount", 1); }, false},
        {"run", {}, true},
    };
    auto drawWith = [&](int waterShrink) {
        renderer = std::make_unique<render::GlRenderer>(render::RenderConfig{POPDOME_SOURCE_ASSETS, "", false, 0, waterShrink});
        return draw();
    };
    for (const Case& c : cases)
        for (Screen s : kScreens) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(s.w) + "x" + std::to_string(s.h));
            boot(s, c.prefs);
            if (c.play) startGame(), game->wait(3);
            render::Image whole = drawWith(1), small = drawWith(2);
            double sum[2][3] = {}, far = 0;
            for (int y = 0; y < whole.height; ++y)
                for (int x = 0; x < whole.width; ++x) {
                    int i = 0;
                    for (render::Rgba p : {whole.at(x, y), small.at(x, y)}) {
                        sum[i][0] += p.r, sum[i][1] += p.g, sum[i][2] += p.b;
                        ++i;
                    }
                    far += difference(whole.at(x, y), small.at(x, y)) > 48;
                }
            double pixels = double(whole.width) * whole.height;
            for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(sum[1][ch] / pixels, sum[0][ch] / pixels, 1.0) << "channel " << ch;
            EXPECT_LT(far / pixels, 0.02) << "pixels far from the whole water's";
        }
}

}  // namespace
}  // namespace pd::testing
