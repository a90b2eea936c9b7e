// Every screen laid out for the phones the game is played on, held either way: its buttons and
// texts inside the part of the screen no notch covers, buttons at least 44 pixels, nothing on
// top of another, the run screen clear of the arena, and the play panel reachable in the middle.
#include "platform/engine/screen_geometry.h"
#include "screens_fixture.h"

namespace pd::testing {
namespace {

constexpr float kMinPixels = 44;
const char* const kScreens[] = {"onBegin", "onHelp", "onRun", "onPause", "onGameOver",
                                "onHighScores", "onAds", "onYouWin"};

// Five phones, with what a notch, rounded corners and the home bar cover of each.
struct Phone {
    int w, h;
    SafeInsets insets;
};
const Phone kPhones[] = {
    {390, 844, {0, 47, 0, 34}}, {360, 640, {0, 24, 0, 0}}, {412, 915, {0, 40, 0, 24}},
    {844, 390, {47, 0, 47, 21}}, {640, 360, {24, 0, 24, 0}},
};
std::string named(const Phone& p) { return std::to_string(p.w) + "x" + std::to_string(p.h); }

struct LayoutTest : ScreensTest {
    // Puts one screen where the screen manager shows it, and every other one away.
    void stage(const std::string& screen) {
        for (const char* s : kScreens) {
            need(s).transform().setPosition(s == screen ? kOnStage : kOffStage);
            need(s).transform().setLocalScale({1, 1, 1});
        }
    }
    void turn(const Phone& p) {
        game->engine().setSafeInsets(p.insets);
        game->screen(p.w, p.h);
        game->frames(1);  // the orientation watch moves the camera, the layout follows
    }
    std::vector<GameObject*> under(GameObject& root) {
        std::vector<GameObject*> all{&root};
        for (size_t i = 0; i < all.size(); ++i)
            for (GameObject* c : all[i]->children()) all.push_back(c);
        return all;
    }
    bool isButton(GameObject& o) { return o.get<ZelHitHelper>() != nullptr; }
    // What a player reads or presses of a screen's part: a button's collider, a label's text.
    std::optional<ScreenRect> rectOf(GameObject& o) {
        if (isButton(o)) return screenRectOf(game->engine(), o);
        if (o.get<TextLabel>() && !o.get<TextLabel>()->text.empty()) return textScreenRect(game->engine(), o);
        return std::nullopt;
    }
    ScreenDisc arena() {
        auto disc = screenDiscOf(game->engine(), need("kupol_SpherePound"));
        if (!disc) throw std::runtime_error("the arena's dome has no mesh");
        return *disc;
    }
};

TEST_F(LayoutTest, EveryButtonAndTextIsInsideTheSafeAreaLargeEnoughAndApart) {
    game->wait(1);  // the title has grown to its size
    need("txt+1").setActive(true);
    for (const Phone& phone : kPhones) {
        turn(phone);
        ScreenRect safe = safeScreen(game->engine());
        for (const char* screen : kScreens) {
            SCOPED_TRACE(std::string(screen) + " at " + named(phone));
            stage(screen);
            std::vector<std::pair<std::string, ScreenRect>> placed;
            for (GameObject* o : under(need(screen))) {
                // "txtS" swings to and fro on its own, so no resting place can be checked.
                if (o->name() == "txtS" || !o->activeInHierarchy()) continue;
                auto r = rectOf(*o);
                if (!r) continue;
                EXPECT_TRUE(r->inside(safe)) << o->name();
                if (isButton(*o)) {
                    EXPECT_GE(std::min(r->width, r->height), kMinPixels) << o->name();
                }
                for (auto& [other, rect] : placed) {
                    // The own ad screen's countdown stands where its close button will appear.
                    if (o->name() == "btCloseAds" && other == "txtAdsDelay") continue;
                    EXPECT_FALSE(r->overlaps(rect)) << o->name() << " on " << other;
                }
                placed.emplace_back(o->name(), *r);
            }
        }
    }
}

TEST_F(LayoutTest, NothingOfTheRunScreenLiesOverTheArena) {
    need("txt+1").setActive(true);
    need("txtScore").get<TextLabel>()->text = "1234";  // a long game's score
    for (const Phone& phone : kPhones) {
        turn(phone);
        stage("onRun");
        ScreenDisc disc = arena();
        // The arena fills the screen's short side but for a margin, whatever the dome's size.
        EXPECT_GT(disc.radius, 0.3f * float(std::min(phone.w, phone.h))) << named(phone);
        for (GameObject* o : under(need("onRun"))) {
            auto r = rectOf(*o);
            if (r) {
                EXPECT_FALSE(disc.overlaps(*r)) << o->name() << " at " << named(phone);
            }
        }
    }
}

TEST_F(LayoutTest, ThePanelLiesBehindTheWholeViewAndItsMiddleIsFreeOnEveryScreen) {
    for (const Phone& phone : kPhones) {
        turn(phone);
        SCOPED_TRACE(named(phone));
        float w = float(phone.w), h = float(phone.h);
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
    for (const Phone& phone : kPhones) {
        turn(phone);
        auto r = textScreenRect(game->engine(), need("txtAdsInfo"));
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->inside(wholeScreen(game->engine()))) << named(phone);
    }
}

TEST_F(LayoutTest, AScreenThatLeftHoldsNoButtonInView) {
    settle();
    game->press("btStart");
    game->wait(0.2);
    for (const char* button : {"btSound", "cubeAds", "btClose"}) {
        Vec3 p = game->screenPointOf(need(button));
        EXPECT_FALSE(p.x >= 0 && p.x <= 390 && p.y >= 0 && p.y <= 844) << button;
    }
}

}  // namespace
}  // namespace pd::testing
