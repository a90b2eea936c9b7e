// Waves as the game spawns them: names, targets, places and sizes of the floating, fixed and
// first-wave bubbles.
#include <cmath>

#include "bubble_field_fixture.h"

namespace pd::testing {
namespace {

struct BubbleSpawning : BubbleFieldTest {
    // On the horizontal circle of radius at most 30 around the field centre.
    void expectInField(GameObject& o) {
        Vec3 d = o.transform().position() - centre();
        EXPECT_NEAR(d.y, 0, kTolerance) << o.name();
        // The distance is taken in x and z only. The check above holds y to the centre's height,
        // so the two together describe a flat disc.
        EXPECT_LE(std::hypot(d.x, d.z), 30 + kTolerance) << o.name();
    }
};

TEST_F(BubbleSpawning, FirstWaveFloatsNearTheCentreWithTheTemplateScale) {
    startGame();
    for (const char* index : {"0_1", "0_2", "0_3"}) {
        std::string base = std::string("Bubble_") + index;
        GameObject& b = need(base + "(Bubs)");
        Vec3 d = b.transform().position() - centre();
        // The start places lie in a square: each axis may be off by 15, so a corner is about 21.2
        // from the centre, still inside the circle of 30.
        EXPECT_LE(std::fabs(d.x), 15.f);
        EXPECT_LE(std::fabs(d.z), 15.f);
        EXPECT_NEAR(d.y, 0, kTolerance);
        // First-wave bubbles have no parent, unlike those of the wave of four below; only their
        // targets sit under SpherePound.
        EXPECT_EQ(b.parent(), nullptr);
        ASSERT_NE(targetOf(base), nullptr) << base;
        expectInField(*targetOf(base));
        EXPECT_EQ(targetOf(base)->parent(), &need("SpherePound"));
        EXPECT_EQ(b.tag(), "Respawn");
    }
    EXPECT_EQ(bubbles().size(), 3u);
}

TEST_F(BubbleSpawning, ScatterWaveOfFourFloatsWithTargets) {
    startGame();
    // Counted after the start, so sounds already played do not matter. The wave has to add one
    // sound, not one for each of its four bubbles.
    int sounds = plays("bubls_come");
    reachWave(4);
    EXPECT_EQ(plays("bubls_come"), sounds + 1);
    auto four = wave(4);
    ASSERT_EQ(four.size(), 4u);
    for (int i = 1; i <= 4; ++i) {
        std::string base = "Bubble_4_" + std::to_string(i);
        EXPECT_EQ(four[i - 1]->name(), base + "(Bubs)");
        EXPECT_EQ(four[i - 1]->parent(), &need("SpherePound"));
        EXPECT_NE(targetOf(base), nullptr) << base;
        expectInField(*four[i - 1]);
    }
}

TEST_F(BubbleSpawning, ScatterWaveOfTwelveFixesItsLastThree) {
    startGame();
    reachWave(12);
    auto twelve = wave(12);
    ASSERT_EQ(twelve.size(), 12u);
    // The first wave's bubbles were spawned while the wave size was 3: their range is [7.94, 11.94].
    for (int i = 1; i <= 9; ++i) {
        std::string base = "Bubble_12_" + std::to_string(i);
        EXPECT_EQ(twelve[i - 1]->name(), base + "(Bubs)");
        EXPECT_NE(targetOf(base), nullptr);
        float s = twelve[i - 1]->transform().localScale().x;
        EXPECT_GE(s, 7.94f - kTolerance);
        EXPECT_LE(s, 11.94f + 0.05f);
    }
    // Numbers 1 to 9 float and have a target; from 10 on the name gains "_fixed", which comes
    // before the "(Bubs)" ending.
    for (int i = 10; i <= 12; ++i) {
        std::string base = "Bubble_12_" + std::to_string(i) + "_fixed";
        EXPECT_EQ(twelve[i - 1]->name(), base + "(Bubs)");
        // Null is the expected answer for a fixed bubble, so the target must not be dereferenced
        // here as it is for the first wave.
        EXPECT_EQ(targetOf(base), nullptr);
        float s = twelve[i - 1]->transform().localScale().x;
        EXPECT_GE(s, 5.f);
        EXPECT_LE(s, 14.f);
        expectInField(*twelve[i - 1]);
    }
}

TEST_F(BubbleSpawning, NightWavesUseTheNightTemplateAndSoundOffIsSilent) {
    startGame();
    prefs().setString(keys::CurrentBubbleType, values::Bubble_Night);
    prefs().setString(keys::SoundOnOff, values::Off);
    int sounds = plays("bubls_come");
    reachWave(5);
    EXPECT_EQ(wave(5, "Bubble_Night").size(), 5u);
    // Without a template name, wave(5) finds the Bubble_5_ names, so zero shows that no day bubble
    // was mixed in with the night ones.
    EXPECT_EQ(wave(5).size(), 0u);
    EXPECT_EQ(plays("bubls_come"), sounds);
}

TEST_F(BubbleSpawning, AStoredTemplateNameThatNamesNoTemplateSpawnsTheLevelsOwn) {
    startGame();
    prefs().setString(keys::CurrentBubbleType, "Booble");
    reachWave(4);
    EXPECT_EQ(wave(4).size(), 4u);
    for (GameObject* b : wave(4)) EXPECT_NE(b->get<ZelBubbleHelper>(), nullptr);
    // Only the level name changes here and the test does not store a template name again, so the
    // night bubbles have to follow from the level.
    prefs().setString(keys::myLevelName, values::Night);
    reachWave(5);
    EXPECT_EQ(wave(5, "Bubble_Night").size(), 5u);
}

}  // namespace
}  // namespace pd::testing
