// The renderer on scenes built in code: where things land on screen, what is drawn and what not.
#include <deque>
#include <filesystem>
#include <unistd.h>

#include "render/render_fixture.h"

namespace pd::testing {
namespace {

// In bytes this is about 26, 51, 77, so near() at its default tolerance cannot confuse it with the
// saturated reds, greens, blues and yellows drawn over it.
constexpr Color kBackground{0.1f, 0.2f, 0.3f, 1};

// A camera high above the origin looking straight down, as the game's camera does: screen right
// is world +x and screen up is world +z.
struct CodeScene {
    std::unique_ptr<Engine> engine;
    // Renderers hold raw pointers to these, so the containers must not move their elements. A
    // deque keeps addresses stable when it grows at the end, which a vector would not.
    std::deque<Material> materials;
    std::deque<Mesh> meshes;

    // Preferences live in memory and no scene is loaded, so a test starts with the camera alone
    // and counts such as meshInstances cover just what it adds.
    CodeScene() {
        EngineConfig cfg;
        cfg.prefs = std::make_shared<MemoryPrefsBackend>();
        cfg.loadScene = false;
        engine = std::make_unique<Engine>(cfg);
        GameObject& cam = engine->scene().create("Main Camera");
        cam.setTag(tags::kMainCamera);
        cam.transform().setPosition({0, 100, 0});
        cam.transform().setRotation(Quat::euler(90, 0, 0));
        Camera& c = cam.addComponent<Camera>();
        // At distance 100 a field of 30 degrees reaches 100 * tan(15), about 26.8 units, to either
        // side of the centre. A 400 x 400 view therefore shows about 7.5 pixels per unit at y = 0,
        // which the sizes and sample points below rely on.
        c.fieldOfView = 30;
        c.background = kBackground;
    }
    // The pointer stays valid as long as this scene. Tests that need a rim, a caption or a texture
    // build their own Material instead, and must keep it alive until their last draw.
    const Material* material(const std::string& shader, Color color, bool transparent = false) {
        Material& m = materials.emplace_back();
        m.shader = shader;
        m.color = color;
        m.transparent = transparent;
        return &m;
    }
    // Bounds are computed before the mesh is stored because callers get it back as const.
    const Mesh* mesh(Mesh m) {
        m.computeBounds();
        return &meshes.emplace_back(std::move(m));
    }
    // A flat thing facing the camera, like the game's buttons and labels.
    GameObject& add(const std::string& name, Vec3 at, const Mesh* mesh, const Material* material) {
        GameObject& o = engine->scene().create(name);
        o.transform().setPosition(at);
        // The pitch lays local y along world z, so a quad(40, 16) covers 40 units in x and 16 in
        // z.
        o.transform().setRotation(Quat::euler(90, 0, 0));
        Renderer& r = o.addComponent<Renderer>();
        r.mesh = mesh;
        r.material = material;
        return o;
    }
    // A negative align starts the text at the object, zero centres it there and a positive one
    // ends it there. The object gets no Renderer, so a test that hides a label through one has to
    // add it first.
    GameObject& label(Vec3 at, const std::string& text, Color color, float size, int align = 0) {
        GameObject& o = engine->scene().create("label");
        o.transform().setPosition(at);
        o.transform().setRotation(Quat::euler(90, 0, 0));
        TextLabel& t = o.addComponent<TextLabel>();
        t.text = text;
        t.color = color;
        t.size = size;
        t.align = align;
        return o;
    }
};

using SceneRender = RenderTest;

TEST_F(SceneRender, DrawsObjectsWhereTheCameraProjectsThemUnmirroredInBothOrientations) {
    // One dot in each quadrant, with the half of the screen it must land in, so a flip of either
    // axis shows up.
    struct Case {
        Vec3 at;
        bool right, up;
    } cases[] = {{{12, 0, 5}, true, true}, {{-12, 0, 5}, false, true}, {{12, 0, -5}, true, false}, {{-12, 0, -5}, false, false}};
    for (auto [w, h] : {std::pair{390, 844}, std::pair{844, 390}}) {
        for (const Case& c : cases) {
            // A fresh scene per case keeps the earlier dots out of the picture, which the check of
            // the mirrored point depends on.
            CodeScene s;
            s.add("dot", c.at, s.mesh(meshes::disc(2, 24)), s.material("unlit", {1, 0, 0, 1}));
            render::Image img = draw(*s.engine, w, h);
            Vec3 p = screenPoint(*s.engine, c.at, w, h);
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " at " + std::to_string(c.at.x) + "," +
                         std::to_string(c.at.z));
            EXPECT_EQ(p.x > w / 2.f, c.right);
            // Screen y grows upwards here, and at() hands it to the image unchanged, so image rows
            // have to be counted from the bottom as well.
            EXPECT_EQ(p.y > h / 2.f, c.up);
            EXPECT_TRUE(near(at(img, p), 1, 0, 0)) << str(at(img, p));
            // The mirror image of the point shows only the background.
            Vec3 mirrored{w - p.x, p.y, 0};
            // With w = 390, a dot at x = 300 is mirrored to x = 90. A picture flipped left to
            // right would fail here as well as at the dot itself.
            EXPECT_TRUE(near(at(img, mirrored), kBackground.r, kBackground.g, kBackground.b)) << str(at(img, mirrored));
        }
    }
}

TEST_F(SceneRender, HiddenRenderersAndInactiveObjectsAreNotDrawn) {
    CodeScene s;
    const Mesh* disc = s.mesh(meshes::disc(3, 24));
    GameObject& hidden = s.add("hidden", {-10, 0, 0}, disc, s.material("unlit", {0, 1, 0, 1}));
    GameObject& inactive = s.add("inactive", {10, 0, 0}, disc, s.material("unlit", {0, 0, 1, 1}));
    GameObject& shown = s.add("shown", {0, 0, 8}, disc, s.material("unlit", {1, 1, 0, 1}));
    // The two ways to hide something are tested apart: one switches off just the renderer, the
    // other the whole object.
    hidden.get<Renderer>()->setVisible(false);
    inactive.setActive(false);
    render::Image img = draw(*s.engine, 400, 400);
    for (GameObject* o : {&hidden, &inactive}) {
        render::Rgba c = at(img, screenPoint(*s.engine, o->transform().position(), 400, 400));
        EXPECT_TRUE(near(c, kBackground.r, kBackground.g, kBackground.b)) << o->name() << " " << str(c);
    }
    EXPECT_TRUE(near(at(img, screenPoint(*s.engine, shown.transform().position(), 400, 400)), 1, 1, 0));
    // The pixel checks look at single points; the count also catches a hidden object that was
    // submitted but left no trace there. It describes the latest draw, so it has to be read before
    // another one.
    EXPECT_EQ(renderer->lastFrame().meshInstances, 1);
}

// Pixels near the label's colour in a box around its screen point.
int labelPixels(const render::Image& img, Vec3 centre, int half, int* left = nullptr, int* right = nullptr) {
    int n = 0;
    // The box includes both ends. In the 400 x 400 views the centre is near 200, so a half of 120
    // scans 80 to 320. The tolerance of 60 accepts red and green from 195 up and blue up to 60, so
    // only yellow labels can be counted.
    for (int y = int(centre.y) - half; y <= int(centre.y) + half; ++y)
        for (int x = int(centre.x) - half; x <= int(centre.x) + half; ++x)
            if (near(img.at(x, y), 1, 1, 0, 60)) {
                ++n;
                // The bounds only ever widen from what the caller passed in, so it must start them
                // at opposite extremes, such as 400 and 0. Without a matching pixel they keep
                // those values.
                if (left) *left = std::min(*left, x);
                if (right) *right = std::max(*right, x);
            }
    return n;
}

TEST_F(SceneRender, ALabelsTextChangeIsVisible) {
    CodeScene s;
    GameObject& o = s.label({0, 0, 0}, "", {1, 1, 0, 1}, 6);
    Vec3 p = screenPoint(*s.engine, {0, 0, 0}, 400, 400);
    EXPECT_EQ(labelPixels(draw(*s.engine, 400, 400), p, 120), 0);
    o.get<TextLabel>()->text = "I";
    int thin = labelPixels(draw(*s.engine, 400, 400), p, 120);
    o.get<TextLabel>()->text = "WWW";
    int wide = labelPixels(draw(*s.engine, 400, 400), p, 120);
    EXPECT_GT(thin, 20);
    // Three letters, each with more ink than an "I", must cover more than three times its pixels.
    EXPECT_GT(wide, thin * 3);
    o.get<TextLabel>()->color.a = 0;
    EXPECT_EQ(labelPixels(draw(*s.engine, 400, 400), p, 120), 0);
    // Opacity is restored first, so that the last check can only pass because of the hidden
    // renderer.
    o.get<TextLabel>()->color.a = 1;
    o.addComponent<Renderer>().setVisible(false);  // the game hides labels by their renderer
    EXPECT_EQ(labelPixels(draw(*s.engine, 400, 400), p, 120), 0);
}

TEST_F(SceneRender, LabelsReadLeftToRightAndAlignOnTheirObject) {
    CodeScene s;
    GameObject& o = s.label({0, 0, 0}, "L", {1, 1, 0, 1}, 10, -1);
    Vec3 p = screenPoint(*s.engine, {0, 0, 0}, 400, 400);
    render::Image img = draw(*s.engine, 400, 400);
    // An "L" starting at the object: its stem is at the object, its foot reaches right.
    int cap = int(screenPoint(*s.engine, {0, 0, 10}, 400, 400).y - p.y);
    // A row without any letter pixels leaves 400 and 0, and the upper limit on stemLeft below then
    // fails instead of passing by accident.
    int stemLeft = 400, stemRight = 0, footLeft = 400, footRight = 0;
    for (int x = 0; x < 400; ++x) {
        // The capital spans half a cap height above and below the object. With cap at 74, this row
        // lies 24 pixels above the middle and crosses the stem alone; the next lies 36 below it,
        // just inside the bottom edge, and crosses the foot.
        if (near(img.at(x, int(p.y) + cap / 3), 1, 1, 0, 60)) stemLeft = std::min(stemLeft, x), stemRight = std::max(stemRight, x);
        if (near(img.at(x, int(p.y) - cap / 2 + 1), 1, 1, 0, 60)) footLeft = std::min(footLeft, x), footRight = std::max(footRight, x);
    }
    EXPECT_GE(stemLeft, int(p.x));
    EXPECT_LT(stemLeft, int(p.x) + cap / 2);
    EXPECT_NEAR(footLeft, stemLeft, 2);
    // A mirrored "L" would have its foot reaching left of the stem and fail here.
    EXPECT_GT(footRight, stemRight + cap / 4);
    // Right-aligned, the same letter ends at the object.
    o.get<TextLabel>()->align = 1;
    int left = 400, right = 0;
    // Only the bounds matter here, so the returned count is dropped.
    labelPixels(draw(*s.engine, 400, 400), p, cap * 2, &left, &right);
    EXPECT_LE(right, int(p.x) + 1);
    EXPECT_LT(left, int(p.x) - cap / 3);
}

TEST_F(SceneRender, BubblesOfOneMaterialCostOneDrawWhateverTheirNumber) {
    int calls[2] = {};
    const int waves[2] = {40, 400};
    for (int i = 0; i < 2; ++i) {
        CodeScene s;
        const Mesh* sphere = s.mesh(meshes::sphere(1, 24, 16));
        const Material* film = s.material("bubble", {0.8f, 0.9f, 1, 0.3f}, true);
        for (int b = 0; b < waves[i]; ++b) {
            GameObject& o = s.add("Bubble", {float(b % 20) * 2.5f - 24, 0, float(b / 20) * 2.5f - 24}, sphere, film);
            o.transform().setLocalScale({2, 2, 2});
        }
        draw(*s.engine, 400, 400);
        calls[i] = renderer->lastFrame().drawCalls;
        EXPECT_EQ(renderer->lastFrame().meshInstances, waves[i]);
    }
    EXPECT_EQ(calls[0], 1);
    EXPECT_EQ(calls[1], calls[0]);
}

TEST_F(SceneRender, RenderersOutOfViewAreNotDrawnWhileTheirBatchIs) {
    CodeScene s;
    const Mesh* sphere = s.mesh(meshes::sphere(1, 24, 16));
    const Material* film = s.material("bubble", {0.8f, 0.9f, 1, 0.3f}, true);
    const Material* paint = s.material("lit", {1, 0, 0, 1});
    // The view reaches about 27 units each way from the origin.
    for (Vec3 at : {Vec3{-40, 0, 0}, Vec3{0, 0, 0}, Vec3{40, 0, 0}, Vec3{0, 0, 60}}) s.add("Bubble", at, sphere, film);
    s.add("Ball", {0, 0, -50}, sphere, paint);
    draw(*s.engine, 400, 400);
    EXPECT_EQ(renderer->lastFrame().meshInstances, 1);
    EXPECT_EQ(renderer->lastFrame().drawCalls, 1);
}

TEST_F(SceneRender, ABubbleFilmShowsWhatLiesBehindItTintedAtItsRim) {
    CodeScene s;
    s.add("floor", {0, -10, 0}, s.mesh(meshes::quad(80, 80)), s.material("unlit", {1, 0, 0, 1}));
    // Built by hand because material() takes no rim colour.
    Material film;
    film.shader = "bubble";
    film.color = {0.8f, 0.9f, 1, 0.25f};
    film.rim = {0.2f, 1, 0.4f, 0.9f};
    film.transparent = true;
    GameObject& bubble = s.add("Bubble", {0, 0, 0}, s.mesh(meshes::sphere(1, 32, 24)), &film);
    // The sphere's first argument is its diameter, so this scale gives a radius of 10. The samples
    // at 8.8 and 9.8 thus sit at 88 and 98 percent of it.
    bubble.transform().setLocalScale({20, 20, 20});
    render::Image img = draw(*s.engine, 400, 400);
    render::Rgba centre = at(img, screenPoint(*s.engine, {0, 0, 0}, 400, 400));
    // The coloured rim lies just inside a dark outline, which holds the outermost tenth.
    render::Rgba rim = at(img, screenPoint(*s.engine, {8.8f, 0, 0}, 400, 400));
    render::Rgba outline = at(img, screenPoint(*s.engine, {9.8f, 0, 0}, 400, 400));
    // This point is about 19.8 units from the axis, clear of the bubble, and uses the floor's own
    // height so that it projects to where the floor is seen.
    render::Rgba floor = at(img, screenPoint(*s.engine, {14, -10, 14}, 400, 400));
    EXPECT_TRUE(near(floor, 1, 0, 0)) << str(floor);
    EXPECT_GT(centre.r, 150) << "the floor shows through " << str(centre);
    // The tolerance is tighter than the default so that even a light tint counts as a difference.
    EXPECT_FALSE(near(centre, 1, 0, 0, 10)) << "the film tints it " << str(centre);
    EXPECT_GT(rim.g, centre.g + 40) << "the rim takes the rim colour " << str(rim) << " vs " << str(centre);
    EXPECT_LT(outline.r + outline.g + outline.b, 80) << "the outline is dark " << str(outline);
}

// By day the films are lit by the sun alone; a lamp lit beside one puts its highlight on it, where
// the film's normal lies half-way between the lamp and the eye.
TEST_F(SceneRender, ALitLampPutsItsHighlightOnABubbleFilm) {
    CodeScene s;
    s.add("floor", {0, -10, 0}, s.mesh(meshes::quad(80, 80)), s.material("unlit", {0.1f, 0.1f, 0.1f, 1}));
    const Material* film = s.material("bubble", {0.8f, 0.9f, 1, 0.25f}, true);
    s.add("Bubble", {0, 0, 0}, s.mesh(meshes::sphere(1, 32, 24)), film).transform().setLocalScale({20, 20, 20});
    GameObject& lamp = s.engine->scene().create("lamp");
    lamp.transform().setPosition({20, 20, 0});
    Light& l = lamp.addComponent<Light>();
    l.type = Light::Type::Point;
    l.range = 60;
    l.intensity = 1;
    Vec3 highlight = screenPoint(*s.engine, Vec3{0.383f, 0.924f, 0} * 10, 400, 400);
    render::Rgba lit = at(draw(*s.engine, 400, 400), highlight);
    l.setEnabled(false);
    render::Rgba dark = at(draw(*s.engine, 400, 400), highlight);
    EXPECT_GT(lit.r + lit.g + lit.b, dark.r + dark.g + dark.b + 150) << str(lit) << " vs " << str(dark);
}

// A film smooths its own outline: drawn with one sample a pixel it looks as it does with four,
// at any size and off the view's axis, where the view is seen in perspective.
TEST_F(SceneRender, ABubblesOutlineIsAsSmoothWithOneSampleAPixelAsWithFour) {
    struct Case {
        const char* name;
        Vec3 at;
        float scale;
    };
    // The scale is the diameter: 0.6 covers about 4.5 pixels and 20 about 150.
    const Case cases[] = {
        {"a few pixels", {0, 0, 0}, 0.6f}, {"small", {3, 0, -2}, 3}, {"large", {0, 0, 0}, 20}, {"off the axis", {22, 0, 18}, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CodeScene s;
        // White gives the dark outline the strongest contrast, so steps in it show up most
        // clearly.
        s.add("floor", {0, -10, 0}, s.mesh(meshes::quad(80, 80)), s.material("unlit", {1, 1, 1, 1}));
        const Material* film = s.material("bubble", {0.8f, 0.9f, 1, 0.25f}, true);
        GameObject& bubble = s.add("Bubble", c.at, s.mesh(meshes::sphere(1, 24, 16)), film);
        bubble.transform().setLocalScale({c.scale, c.scale, c.scale});
        // The fixture's draw() takes no sample count, so the target is made here. It has to exist
        // before the renderer draws and until the picture is read.
        auto drawWith = [&](int samples) {
            render::RenderTarget target(400, 400, samples);
            renderer->draw(*s.engine, 400, 400);
            return target.read();
        };
        render::Image one = drawWith(1), four = drawWith(4);
        int most = 0, shown = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 400; ++x) {
                most = std::max(most, difference(one.at(x, y), four.at(x, y)));
                // The corner pixel shows bare floor in each case. Counting pixels far darker than
                // it keeps the test from passing on two pictures that agree because no outline was
                // drawn.
                shown += difference(one.at(x, y), one.at(0, 0)) > 200;
            }
        EXPECT_GT(shown, 0) << "the outline is drawn";
        // The difference sums three channels, so 30 allows about 10 in each.
        EXPECT_LE(most, 30) << "a pixel of the outline steps";
    }
}

// A lit ball costs fewer triangles than its mesh has, and looks as the whole mesh does: a blended
// one small on screen (the fly's wings) is drawn as a coarser sphere, one seen large keeps them
// all; an opaque one (the fly's body) is drawn on a quad facing the eye at any size.
TEST_F(SceneRender, ALitBallCostsFewerTrianglesAndLooksAsItsWholeMesh) {
    struct Case {
        const char* name;
        float scale;  // the view is about 7.5 pixels a unit across
        bool blended;
        int triangles;
        int most, total;  // the pictures' difference, at one pixel and over all (the outline's)
    };
    const Case cases[] = {{"blended, a few pixels", 0.7f, true, 64, 80, 800},
                          {"blended, as the fly's", 2.5f, true, 256, 80, 800},
                          {"blended, large", 8, true, 480, 8, 6000},
                          {"opaque, a few pixels", 0.7f, false, 2, 80, 500},
                          {"opaque, as the fly's", 2.5f, false, 2, 80, 1900},
                          {"opaque, large", 8, false, 2, 80, 6000}};
    Mesh ball = meshes::sphere(1, 20, 12);
    // An unused vertex at its centre: drawn the same, but not seen as a sphere.
    Mesh asIs = ball;
    asIs.positions.push_back({0, 0, 0});
    asIs.normals.push_back({0, 1, 0});
    asIs.uvs.insert(asIs.uvs.end(), {0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        render::Image pictures[2];
        int triangles[2] = {};
        for (int i = 0; i < 2; ++i) {
            CodeScene s;
            const Material* paint = s.material("lit", {0.2f, 0.6f, 0.3f, c.blended ? 0.55f : 1}, c.blended);
            GameObject& o = s.add("Ball", {1, 0, -1}, s.mesh(i == 0 ? ball : asIs), paint);
            o.transform().setLocalScale({c.scale, c.scale * 0.6f, c.scale});
            pictures[i] = draw(*s.engine, 400, 400);
            triangles[i] = renderer->lastFrame().triangles;
        }
        EXPECT_EQ(triangles[1], 480);
        EXPECT_EQ(triangles[0], c.triangles);
        int most = 0, total = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 400; ++x) {
                int d = difference(pictures[0].at(x, y), pictures[1].at(x, y));
                most = std::max(most, d);
                total += d;
            }
        EXPECT_LE(most, c.most) << "a pixel of the ball changes";
        EXPECT_LE(total, c.total) << "the ball's picture changes";
    }
}

TEST_F(SceneRender, PointLightsLightWhatIsNearThemByTheirIntensity) {
    CodeScene s;
    s.add("floor", {0, 0, 0}, s.mesh(meshes::quad(80, 80)), s.material("lit", {0.6f, 0.6f, 0.6f, 1}));
    GameObject& lamp = s.engine->scene().create("lamp");
    lamp.transform().setPosition({0, 6, 0});
    Light& l = lamp.addComponent<Light>();
    l.type = Light::Type::Point;
    l.range = 20;
    l.color = {1, 0.8f, 0.3f, 1};
    Vec3 p = screenPoint(*s.engine, {0, 0, 0}, 400, 400);
    int brightness[3];
    const float intensity[3] = {0, 0.5f, 1.5f};
    for (int i = 0; i < 3; ++i) {
        l.intensity = intensity[i];
        render::Rgba c = at(draw(*s.engine, 400, 400), p);
        brightness[i] = c.r + c.g + c.b;
    }
    EXPECT_GT(brightness[1], brightness[0] + 30);
    EXPECT_GT(brightness[2], brightness[1] + 30);
    l.setEnabled(false);
    render::Rgba off = at(draw(*s.engine, 400, 400), p);
    // A disabled lamp must give exactly the picture of one at zero intensity, so no tolerance is
    // allowed.
    EXPECT_EQ(off.r + off.g + off.b, brightness[0]);
}

// The water has a program without the lamps for views where none is lit: a lit lamp brightens
// the water beside it (clear of its halo), and one out of reach leaves it as the sun alone shows it.
TEST_F(SceneRender, ALitLampBrightensTheWaterNearItAndOnlyThere) {
    CodeScene s;
    // The water shows its top side only.
    s.add("water", {0, 0, 0}, s.mesh(meshes::quad(80, 80)), s.material("water", {0.2f, 0.45f, 0.7f, 1}))
        .transform()
        .setRotation(Quat::euler(-90, 0, 0));
    GameObject& sun = s.engine->scene().create("sun");
    sun.transform().setRotation(Quat::euler(60, 30, 0));
    sun.addComponent<Light>().type = Light::Type::Directional;
    GameObject& lamp = s.engine->scene().create("lamp");
    Light& l = lamp.addComponent<Light>();
    l.type = Light::Type::Point;
    l.color = {1, 0.8f, 0.3f, 1};
    l.intensity = 1;
    // The lamp is off for the reference picture, so that one shows the sun's light alone.
    l.setEnabled(false);
    render::Image byTheSun = draw(*s.engine, 400, 400);
    l.setEnabled(true);
    lamp.transform().setPosition({0, 6, 0});
    l.range = 20;
    // The lamp hangs 6 above the water and this point is 8 to the side, a distance of 10 and well
    // within the range of 20.
    Vec3 beside = screenPoint(*s.engine, {8, 0, 0}, 400, 400);
    EXPECT_GT(difference(at(draw(*s.engine, 400, 400), beside), at(byTheSun, beside)), 30);
    // From a height of 30 a range of 5 ends at 25, far above the water. The lamp stays enabled, so
    // only its reach can keep the water unchanged.
    lamp.transform().setPosition({0, 30, 0});
    l.range = 5;
    render::Image outOfReach = draw(*s.engine, 400, 400);
    int most = 0;
    for (int y = 0; y < 400; y += 2)
        for (int x = 0; x < 400; x += 2) {
            // The lamp's own halo lies over the middle.
            if (std::abs(x - 200) < 80 && std::abs(y - 200) < 80) continue;
            most = std::max(most, difference(outOfReach.at(x, y), byTheSun.at(x, y)));
        }
    EXPECT_LE(most, 3);
}

TEST_F(SceneRender, AFacesCaptionIsWrittenOnIt) {
    CodeScene s;
    Material face;
    face.shader = "face";
    face.color = {1, 1, 1, 1};
    face.caption = "MMM";
    face.captionColor = {0, 0, 0, 1};
    GameObject& button = s.add("btStartCapture", {0, 0, 0}, s.mesh(meshes::quad(40, 16)), &face);
    auto darkPixels = [&] {
        render::Image img = draw(*s.engine, 400, 400);
        Vec3 p = screenPoint(*s.engine, {0, 0, 0}, 400, 400);
        int n = 0;
        // The box is 200 x 80 pixels and the face about 298 x 119, so it stays on the white face
        // and dark pixels in it can only be the caption's.
        for (int y = int(p.y) - 40; y < int(p.y) + 40; ++y)
            for (int x = int(p.x) - 100; x < int(p.x) + 100; ++x) n += near(img.at(x, y), 0, 0, 0, 40);
        return n;
    };
    int written = darkPixels();
    EXPECT_GT(written, 400);
    Vec3 corner = screenPoint(*s.engine, {-18, 0, 6}, 400, 400);
    EXPECT_TRUE(near(at(draw(*s.engine, 400, 400), corner), 1, 1, 1, 30));
    // The same material is changed in place, so the next frame has to follow the new caption and
    // not keep the earlier one.
    face.caption.clear();
    EXPECT_EQ(darkPixels(), 0);
    (void)button;
}

TEST_F(SceneRender, MaterialTexturesAreReadFromTheAssets) {
    // The process id keeps test processes running at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("popdome_render_texture_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    render::Image green{2, 2, std::vector<uint8_t>(16, 0)};
    // Each pixel has four bytes, and green and alpha are the second and fourth: for i = 2 that
    // sets bytes 9 and 11.
    for (int i = 0; i < 4; ++i) green.pixels[i * 4 + 1] = green.pixels[i * 4 + 3] = 255;
    ASSERT_TRUE(render::writePng(green, (dir / "green.png").string()));
    // Replaces the fixture's renderer with one whose assets are in the new directory, so the
    // material's bare file name is found there.
    renderer = std::make_unique<render::GlRenderer>(render::RenderConfig{dir.string(), ""});
    CodeScene s;
    Material m;
    m.shader = "unlit";
    m.texture = "green.png";
    s.add("picture", {0, 0, 0}, s.mesh(meshes::quad(20, 20)), &m);
    EXPECT_TRUE(near(at(draw(*s.engine, 400, 400), screenPoint(*s.engine, {0, 0, 0}, 400, 400)), 0, 1, 0));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pd::testing
