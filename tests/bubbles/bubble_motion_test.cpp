// Floating bubbles drift to their targets and grow; pattern and fixed bubbles stay as spawned.
#include "bubble_field_fixture.h"
#include "bubbles/bubble_scene.h"

namespace pd::testing {
namespace {

struct BubbleMotion : BubbleFieldTest {
    GameObject& first() { return need("Bubble_0_1(Bubs)"); }
    GameObject* firstTarget() { return targetOf("Bubble_0_1"); }
};

TEST_F(BubbleMotion, DriftsToItsTargetAndGetsANewOneInTheArrivingStep) {
    startGame();
    GameObject& b = first();
    helperOf(b).speed_bubble = 0.005f;
    GameObject* target = firstTarget();
    ASSERT_NE(target, nullptr);
    Vec3 goal = b.transform().position() + Vec3{1, 0, 0};
    target->transform().setPosition(goal);
    ObjectRef old = target;
    int steps = 0;
    while (helperOf(b).TargetToFloat.get() == old.get() && steps < 300) {
        game->steps(1);
        ++steps;
    }
    // 200 steps of 0.005, give or take the rounding of positions near x = 480.
    EXPECT_NEAR(steps, 200, 2);
    EXPECT_EQ(b.transform().position(), goal);
    EXPECT_TRUE(old.missing());
    ASSERT_NE(firstTarget(), nullptr);
    EXPECT_EQ(countNamed("TargetToFloat_Bubble_0_1"), 1);

    // A target lying where the bubble is: replaced in the first step that holds it.
    ObjectRef second = firstTarget();
    second->transform().setPosition(b.transform().position());
    game->steps(1);
    EXPECT_TRUE(second.missing());
    EXPECT_EQ(countNamed("TargetToFloat_Bubble_0_1"), 1);
    pop(b);
    game->steps(1);
    EXPECT_EQ(countNamed("TargetToFloat_Bubble_0_1"), 0);
}

TEST_F(BubbleMotion, APopRightAfterAnArrivalLeavesNoTargetBehind) {
    startGame();
    GameObject& b = first();
    // Two steps in one frame: it reaches its first target, on the fly's body, and is popped in
    // the first; it reaches any target in one step, so it would arrive again in the second.
    helperOf(b).speed_bubble = 1000;
    firstTarget()->transform().setPosition(need("buratos").transform().position());
    game->frames(1, 0.04);
    EXPECT_EQ(find("Bubble_0_1(Bubs)"), nullptr);
    EXPECT_EQ(countNamed("TargetToFloat_Bubble_0_1"), 0);
}

TEST_F(BubbleMotion, FirstWaveGrowsByAQuarterOfAHundredthPerStepEvenWhenStill) {
    startGame();
    GameObject& b = first();
    helperOf(b).speed_bubble = 0;
    Vec3 at = b.transform().position();
    float before = b.transform().localScale().y;
    game->steps(1);
    EXPECT_NEAR(b.transform().localScale().x - before, 0.025f, 1e-5f);
    EXPECT_NEAR(b.transform().localScale().y - before, 0.025f, 1e-5f);
    EXPECT_FLOAT_EQ(helperOf(b).speed_bubble_growing, 1.25f);
    game->steps(39);
    EXPECT_NEAR(b.transform().localScale().z - before, 1.f, 1e-4f);
    EXPECT_EQ(b.transform().position(), at);
}

TEST_F(BubbleMotion, PatternAndFixedBubblesNeitherDriftNorGrow) {
    startGame();
    for (int n : {6, 12}) {
        reachWave(n);
        std::vector<std::pair<Vec3, Vec3>> before;
        auto still = wave(n);
        if (n == 12) still.erase(still.begin(), still.begin() + 9);
        for (GameObject* b : still) before.emplace_back(b->transform().position(), b->transform().localScale());
        game->steps(50);
        for (size_t i = 0; i < still.size(); ++i) {
            EXPECT_EQ(still[i]->transform().position(), before[i].first) << still[i]->name();
            EXPECT_EQ(still[i]->transform().localScale(), before[i].second) << still[i]->name();
            EXPECT_EQ(helperOf(*still[i]).TargetToFloat.get(), nullptr);
        }
    }
}

// A bubble without a target looks for it in every step, and rests while nothing in the scene
// changes: a target that comes for its name is still taken up in the next step.
TEST_F(BubbleMotion, AFixedBubbleTakesUpATargetThatComesForItsNameInTheNextStep) {
    startGame();
    reachWave(12);
    GameObject& fixed = *wave(12).back();
    game->steps(20);
    float before = fixed.transform().localScale().x;
    GameObject* target = game->engine().instantiate("TargetToFloat", centre() + Vec3{0, 0, 20}, Quat::identity());
    ASSERT_NE(target, nullptr);
    target->setName(pd::bubbles::targetNameOf(fixed.name()));
    game->steps(1);
    EXPECT_EQ(helperOf(fixed).TargetToFloat.get(), target);
    EXPECT_EQ(fixed.transform().localScale().x, before);
    game->steps(1);
    EXPECT_GT(fixed.transform().localScale().x, before);
}

}  // namespace
}  // namespace pd::testing
