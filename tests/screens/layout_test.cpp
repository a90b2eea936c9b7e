// Every screen laid out for a phone held either way: its buttons and labels in view, at least
// 44 pixels tall, apart from each other, and the play panel reachable in the middle.
#include <cmath>

#include "screens_fixture.h"

namespace pd::testing {
namespace {

constexpr float kMinPixels = 44;
const char* const kScreens[] = {"onBegin", "onHelp", "onRun", "onPause", "onGameOver",
                                "onHighScores", "onAds", "onYouWin"};

// Advance widths of the game's font (DejaVu Sans) in cap heights, close enough to lay out by.
float capWidths(const std::string& line) {
    float w = 0;
    for (char c : line) {
        if (c == ' ' || c == '.' || c == ':' || c == 'I' || c == '!' || c == ')' || c == '"') w += 0.46f;
        else if (c == 'M' || c == 'W') w += 1.36f;
        else if (c >= 'A' && c <= 'Z') w += 1.0f;
        else w += 0.9f;
    }
    return w;
}

struct Rect {
    float x0, y0, x1, y1;
    bool inside(float w, float h) const { return x0 >= 0 && y0 >= 0 && x1 <= w && y1 <= h; }
    bool overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

struct LayoutTest : ScreensTest {
    Rect project(GameObject& o, Vec3 lo, Vec3 hi) {
        Camera& cam = *game->engine().mainCameraComponent();
        float w = float(game->engine().width()), h = float(game->engine().height());
        Rect r{1e9f, 1e9f, -1e9f, -1e9f};
        for (float x : {lo.x, hi.x})
            for (float y : {lo.y, hi.y}) {
                Vec3 p = cam.worldToScreenPoint(o.transform().localToWorld().transformPoint({x, y, 0}), w, h);
                r = {std::fmin(r.x0, p.x), std::fmin(r.y0, p.y), std::fmax(r.x1, p.x), std::fmax(r.y1, p.y)};
            }
        return r;
    }
    Rect buttonRect(GameObject& o) {
        auto* box = o.get<BoxCollider>();
        return project(o, box->center - box->size * 0.5f, box->center + box->size * 0.5f);
    }
    Rect labelRect(GameObject& o) {
        auto& t = *o.get<TextLabel>();
        float width = 0;
        int lines = 1;
        size_t start = 0;
        for (size_t nl; (nl = t.text.find('\n', start)) != std::string::npos; start = nl + 1, ++lines)
            width = std::fmax(width, capWidths(t.text.substr(start, nl - start)));
        width = std::fmax(width, capWidths(t.text.substr(start))) * t.size;
        float height = t.size * (1 + 1.6f * float(lines - 1));
        float left = t.align < 0 ? 0 : t.align == 0 ? -width / 2 : -width;
        return project(o, {left, -height / 2, 0}, {left + width, height / 2, 0});
    }
    // Puts one screen where the screen manager shows it, and every other one away.
    void stage(const std::string& screen) {
        for (const char* s : kScreens) {
            need(s).transform().setPosition(s == screen ? kOnStage : kOffStage);
            need(s).transform().setLocalScale({1, 1, 1});
        }
    }
    void turn(int w, int h) {
        game->screen(w, h);
        game->frames(1);  // the orientation watch moves the camera
    }
    std::vector<GameObject*> under(GameObject& root) {
        std::vector<GameObject*> all{&root};
        for (size_t i = 0; i < all.size(); ++i)
            for (GameObject* c : all[i]->children()) all.push_back(c);
        return all;
    }
};

TEST_F(LayoutTest, EveryButtonAndLabelIsInViewTallEnoughAndApartBothWays) {
    game->wait(1);  // the title has grown to its size
    for (auto [w, h] : {std::pair{390, 844}, {844, 390}}) {
        turn(w, h);
        for (const char* screen : kScreens) {
            SCOPED_TRACE(std::string(screen) + " at " + std::to_string(w) + "x" + std::to_string(h));
            stage(screen);
            std::vector<std::pair<std::string, Rect>> placed;
            for (GameObject* o : under(need(screen))) {
                bool isButton = o->get<ZelHitHelper>() != nullptr, isLabel = o->get<TextLabel>() != nullptr;
                // "txtS" swings to and fro on its own, so no resting place can be checked.
                if ((!isButton && !isLabel) || o->name() == "txtS") continue;
                Rect r = isButton ? buttonRect(*o) : labelRect(*o);
                EXPECT_TRUE(r.inside(float(w), float(h))) << o->name();
                EXPECT_GE(r.y1 - r.y0, kMinPixels) << o->name();
                EXPECT_GE(r.x1 - r.x0, isButton ? kMinPixels : 0) << o->name();
                // The own ad screen's countdown stands where its close button will appear.
                for (auto& [other, rect] : placed) {
                    if (o->name() == "btCloseAds" && other == "txtAdsDelay") continue;
                    EXPECT_FALSE(r.overlaps(rect)) << o->name() << " on " << other;
                }
                placed.emplace_back(o->name(), r);
            }
        }
    }
}

TEST_F(LayoutTest, ThePanelLiesBehindTheWholeViewAndItsMiddleIsFreeOnEveryScreen) {
    for (auto [w, h] : {std::pair{390, 844}, {844, 390}}) {
        turn(w, h);
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        for (auto [x, y] : {std::pair{1.f, 1.f}, {w - 1.f, 1.f}, {1.f, h - 1.f}, {w - 1.f, h - 1.f}}) {
            bool panel = false;
            for (const RayHit& hit : game->engine().physics().raycastAll(game->engine().screenRay(x, y)))
                panel = panel || hit.object->name() == "btPanel";
            EXPECT_TRUE(panel) << x << "," << y;
        }
        for (const char* screen : kScreens) {
            stage(screen);
            Vec3 middle = game->screenPointOf(need("btPanel"));
            auto hits = game->engine().physics().raycastAll(game->engine().screenRay(middle.x, middle.y));
            for (const RayHit& hit : hits)
                EXPECT_TRUE(hit.object->name() == "btPanel" || !hit.object->get<ZelHitHelper>())
                    << screen << ": " << hit.object->name();
        }
    }
}

TEST_F(LayoutTest, TheInfoLabelStaysInViewBothWays) {
    for (auto [w, h] : {std::pair{390, 844}, {844, 390}}) {
        turn(w, h);
        Rect r = labelRect(need("txtAdsInfo"));
        EXPECT_TRUE(r.inside(float(w), float(h))) << w << "x" << h;
    }
}

TEST_F(LayoutTest, AScreenThatLeftHoldsNoButtonInView) {
    settle();
    game->press("btStart");
    game->wait(0.2);
    for (const char* button : {"btSound", "btRate", "cubeAds", "btClose"}) {
        Vec3 p = game->screenPointOf(need(button));
        EXPECT_FALSE(p.x >= 0 && p.x <= 390 && p.y >= 0 && p.y <= 844) << button;
    }
}

}  // namespace
}  // namespace pd::testing
