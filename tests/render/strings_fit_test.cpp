// Every language's words fit where they are drawn on a small phone (360 x 640): button captions
// stay legible on their faces, and labels stay on the screen and clear of each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>


#include "headless/driver.h"
#include "render/render_fixture.h"
#include "gl/font.h"
#include "gl/gl_renderer.h"
#include "gl/scene_view.h"
#include "platform/core/file.h"
#include "platform/resources/json.h"
#include "state/keys.h"

namespace pd::testing {
namespace {

constexpr int kWidth = 360, kHeight = 640;
// Captions shrink to fit their face; below this cap height (about a 9 px font) they are hard
// to read on a phone.
constexpr float kMinCaptionPx = 6;
// Labels keep this far from the screen's sides.
constexpr float kMarginPx = 4;

const char* const kScreens[] = {states::onBegin,      states::onHelp, states::onRun,   states::onPause,
                                states::onGameOver,   states::onHighScores, states::onAds, states::onYouWin};

// The paths of the materials that carry a caption, from the resource files.
std::vector<std::string> captionedMaterials() {
    std::vector<std::string> paths;
    for (const auto& f : std::filesystem::directory_iterator(std::string(POPDOME_SOURCE_ASSETS) + "/resources")) {
        if (f.path().extension() != ".json") continue;
        Json file = Json::parse(readFile(f.path()).value());
        for (const auto& [path, r] : file.members())
            if (r.stringOr("kind", "") == "material" && r.contains("caption")) paths.push_back(path);
    }
    return paths;
}

bool isWord(const std::string& s) {
    for (unsigned char c : s)
        if (std::isalpha(c) || c >= 0x80) return true;
    return false;
}

// The font keeps its glyphs in a GL texture, so it needs the offscreen context.
// A text's extent on the screen, pixels.
struct Box {
    float left, right, bottom, top;
    // Closer than a hair's breadth counts as touching.
    bool meets(const Box& o) const {
        constexpr float gap = 2;
        return left < o.right + gap && o.left < right + gap && bottom < o.top + gap && o.bottom < top + gap;
    }
};

struct StringsFit : RenderTest, ::testing::WithParamInterface<std::string> {
    render::Font font;
    std::unique_ptr<GameDriver> game;

    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        std::string error;
        ASSERT_TRUE(font.load(render::defaultFontPath(), error)) << error;
        DriverOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.language = GetParam();
        game = std::make_unique<GameDriver>(o);
        game->wait(1);
        // Every screen on stage at once: they share one frame, so each text is where it is seen.
        Vec3 onStage = game->findAny("SpherePound")->transform().position() - game->findAny("SphereZero")->transform().position();
        for (const char* s : kScreens) game->findAny(s)->transform().setPosition(onStage);
    }
    Vec3 screenPoint(Vec3 world) {
        return game->engine().mainCameraComponent()->worldToScreenPoint(world, float(kWidth), float(kHeight));
    }
    // A label is laid out in lines round the middle of its capitals (render/gl/font.h).
    Box boxOf(GameObject& o, const TextLabel& t) {
        float ppu = pixelsPerUnit();
        float scale = t.size * o.transform().lossyScale().x * ppu;
        float rows = float(std::count(t.text.begin(), t.text.end(), '\n'));
        float width = font.width(t.text) * scale, height = (1 + rows * font.lineAdvance()) * scale;
        Vec3 p = screenPoint(o.transform().position());
        float left = t.align < 0 ? p.x : t.align > 0 ? p.x - width : p.x - width / 2;
        return {left, left + width, p.y - height / 2, p.y + height / 2};
    }
    // Screen pixels per world unit across the screens' plane.
    float pixelsPerUnit() {
        Vec3 c = game->findAny(states::onBegin)->transform().position() + Vec3{0, 100, 0};
        return screenPoint(c + Vec3{1, 0, 0}).x - screenPoint(c).x;
    }
};

TEST_P(StringsFit, CaptionsStayLegibleOnTheirFaces) {
    // The faces as the game sets them: at start-up, then with sound off and the Night level
    // locked (the mute and the locked start faces). A pressed face has its button's caption.
    for (bool quietNight : {false, true}) {
        if (quietNight) {
            game->prefs().setString(keys::SoundOnOff, values::Off);
            game->prefs().setString(keys::myLevelName, values::Night);
            game->restart();
            game->wait(1);
        }
        float ppu = pixelsPerUnit();
        for (GameObject* o : game->engine().scene().all(true)) {
            auto* r = o->get<Renderer>();
            if (!r || !r->mesh || !r->material || r->material->caption.empty()) continue;
            float px = render::captionCapHeight(font, *r->mesh, r->material->caption) * o->transform().lossyScale().y * ppu;
            EXPECT_GE(px, kMinCaptionPx) << o->name() << " \"" << r->material->caption << "\"";
        }
    }
    for (const std::string& path : captionedMaterials()) {
        if (!path.ends_with("_down")) continue;
        const Material* pressed = game->engine().resources().material(path);
        const Material* normal = game->engine().resources().material(path.substr(0, path.size() - 5));
        ASSERT_TRUE(pressed && normal) << path;
        EXPECT_EQ(pressed->caption, normal->caption) << path;
    }
}

TEST_P(StringsFit, LabelsStayOnTheScreenClearOfEachOther) {
    for (const char* s : kScreens) {
        std::vector<std::pair<std::string, Box>> boxes;
        for (GameObject* o : game->findAny(s)->children()) {
            auto* t = o->get<TextLabel>();
            if (!t || t->text.empty()) continue;
            // A number label is measured at two digits, as a good game leaves it.
            if (std::all_of(t->text.begin(), t->text.end(), [](unsigned char c) { return std::isdigit(c); }))
                t->text = "88";
            Box b = boxOf(*o, *t);
            std::string what = o->name() + " \"" + t->text + "\"";
            if (isWord(t->text)) {
                EXPECT_GE(b.left, kMarginPx) << what;
                EXPECT_LE(b.right, kWidth - kMarginPx) << what;
            }
            for (const auto& [other, ob] : boxes)
                EXPECT_FALSE(b.meets(ob)) << what << " runs into " << other;
            boxes.emplace_back(what, b);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, StringsFit, ::testing::ValuesIn(supportedLanguages()),
                         [](const auto& language) {
                             std::string name = language.param;
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
}  // namespace pd::testing
