// The level setting: the look of each level, the growth of fixed bubbles while few bubbles are
// left, and the fly's collider after a wave.
#include "bubble_field_fixture.h"
#include "bubbles/zel_level_setting.h"

namespace pd::testing {
namespace {

struct LevelSetting : BubbleFieldTest {
    // Both the main camera and its level component must exist, since the pointer is dereferenced
    // unchecked.
    ZelLevelSetting& level() { return *game->engine().mainCamera()->get<ZelLevelSetting>(); }
    std::string panelMaterial() { return need("btPanel").get<Renderer>()->material->path; }
};

TEST_F(LevelSetting, FixedBubblesGrowOnlyWhileAtMostFourteenAreLeft) {
    startGame();
    reachWave(20);
    auto fixed = wave(20);
    // Drops the nine floating bubbles at the front, which leaves numbers 10 to 20: 20 - 9 = 11
    // fixed ones.
    fixed.erase(fixed.begin(), fixed.begin() + 9);
    ASSERT_EQ(fixed.size(), 11u);
    auto scales = [&] {
        std::vector<float> r;
        for (GameObject* b : fixed) r.push_back(b->transform().localScale().x);
        return r;
    };
    // 20 - 5 = 15 bubbles are left, one too many for growth. The count is stored before the press
    // because the flag is read straight after it.
    prefs().setInt(keys::count_bubble, 5);
    game->press("btPanel");
    EXPECT_FALSE(level().zaschelka_fix_move);
    auto before = scales();
    game->steps(50);
    EXPECT_EQ(scales(), before);

    // 20 - 6 = 14 are left, the largest number at which the fixed bubbles grow.
    prefs().setInt(keys::count_bubble, 6);
    game->press("btPanel");
    EXPECT_TRUE(level().zaschelka_fix_move);
    before = scales();
    game->steps(50);
    auto after = scales();
    // 1 + 1/21 is about 1.048 over 50 steps, or about 0.021 a step. Sums of floats drift, so the
    // check allows 1e-3.
    for (size_t i = 0; i < fixed.size(); ++i) EXPECT_NEAR(after[i] - before[i], 1.f + 1.f / 21.f, 1e-3f) << i;
    // Floating bubbles grow by their own hook only, at the same rate.
    GameObject& floating = *wave(20)[0];
    float s = floating.transform().localScale().x;
    game->steps(50);
    EXPECT_NEAR(floating.transform().localScale().x - s, 1.f + 1.f / 21.f, 1e-3f);
}

TEST_F(LevelSetting, ALatchChangeCollectsOnlyTheBubblesThatExistThen) {
    startGame();
    reachWave(12);
    prefs().setInt(keys::count_bubble, 0);
    level().Set_zaschelka_fix_move(true);
    reachWave(13);
    // The last bubble of the wave is a fixed one. A floating one would not do, because it grows by
    // its own hook whatever the latch collected.
    GameObject& late = *wave(13).back();
    float s = late.transform().localScale().x;
    game->steps(20);
    // At the usual rate 20 steps would add about 0.42, so an unchanged scale shows that the bubble
    // was not collected.
    EXPECT_EQ(late.transform().localScale().x, s);
}

TEST_F(LevelSetting, EachLevelHasItsWaterBubblesLightAndLabelColour) {
    GameObject& light = need("Directional Light");
    TextLabel& info = *need("txtAdsInfo").get<TextLabel>();
    // Two objects share the marked part of the name, so removing only the first match would fail
    // the checks below.
    game->engine().scene().create("mySt@r one");
    game->engine().scene().create("mySt@r two");
    level().setLevelTo("Night");
    game->frames(1);
    EXPECT_EQ(find("mySt@r one"), nullptr);
    EXPECT_EQ(find("mySt@r two"), nullptr);
    EXPECT_EQ(panelMaterial(), "Materials/night");
    EXPECT_EQ(prefs().getString(keys::CurrentBubbleType, ""), "Bubble_Night");
    EXPECT_FALSE(light.get<Light>()->enabled());
    EXPECT_EQ(info.color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(prefs().getString(keys::myLevelName, ""), "Night");

    game->engine().scene().create("a myM00Path");
    level().setLevelTo("Dusk");
    game->frames(1);
    EXPECT_EQ(find("a myM00Path"), nullptr);
    // Night was set just before, so the material, bubble type and light all equal Night's values.
    // The label colour and the stored level name are what tell Dusk apart here.
    EXPECT_EQ(panelMaterial(), "Materials/night");
    EXPECT_EQ(prefs().getString(keys::CurrentBubbleType, ""), "Bubble_Night");
    EXPECT_FALSE(light.get<Light>()->enabled());
    EXPECT_EQ(info.color, (Color{0, 0, 0, 1}));
    EXPECT_EQ(prefs().getString(keys::myLevelName, ""), "Dusk");

    level().setLevelTo("Day");
    EXPECT_EQ(panelMaterial(), "Materials/water");
    EXPECT_EQ(prefs().getString(keys::CurrentBubbleType, ""), "Bubble");
    // The light was off through the two levels before, so Day has to switch it on again.
    EXPECT_TRUE(light.get<Light>()->enabled());
    EXPECT_EQ(info.color, (Color{0, 0, 0, 1}));
}

}  // namespace
}  // namespace pd::testing
