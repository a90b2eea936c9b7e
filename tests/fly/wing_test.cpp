// Each push swaps the resting wings for the spinning ones for half a second of game time; the
// spinning wings turn about their hinge at every physics step.
#include "fly_fixture.h"

namespace pd::testing {
namespace {

const char* const kResting[] = {"wing_first_right", "wing_second_right", "wing_first_left", "wing_second_left"};
const char* const kSpinning[] = {"wing_rotate_right", "wing_rotate_left"};

struct WingTest : FlyTest {
    // True when the wings show the beat, false when they rest; fails on a mixed state.
    bool beating() {
        bool spin = shown(kSpinning[0]);
        for (const char* w : kSpinning) EXPECT_EQ(shown(w), spin) << w;
        for (const char* w : kResting) EXPECT_EQ(shown(w), !spin) << w;
        return spin;
    }
    int tickAfter() {
        int t = prefs().getInt(keys::timeCount, 0);
        while (prefs().getInt(keys::timeCount, 0) == t) game->frames(1);
        return t - 1;
    }
};

TEST_F(WingTest, OneTouchBeatsTheWingsForHalfASecond) {
    startGame();  // the touch that starts the game is the first push
    EXPECT_TRUE(beating());
    game->wait(0.45);
    EXPECT_TRUE(beating());
    game->wait(0.1);
    EXPECT_FALSE(beating());
}

TEST_F(WingTest, TheBeatWaitsOutAPause) {
    startGame();
    game->wait(0.25);
    game->press("btPause");
    game->wait(2);
    EXPECT_TRUE(beating());
    game->press("btResume");
    game->wait(0.2);
    EXPECT_TRUE(beating());
    game->wait(0.1);
    EXPECT_FALSE(beating());
}

TEST_F(WingTest, AnEarlierBeatEndsOnItsOwnTimeWhileALaterOneRuns) {
    startGame();
    game->wait(0.3);
    game->press("btPanel");
    game->wait(0.25);  // 0.55 s after the first touch
    EXPECT_FALSE(beating());
    EXPECT_TRUE(panel().myRotateWing.running());
    game->wait(0.3);  // 0.55 s after the second
    EXPECT_FALSE(beating());
    EXPECT_FALSE(panel().myRotateWing.running());
}

TEST_F(WingTest, AGameOverDuringABeatLeavesNothingToRestore) {
    startGame();
    tickAfter();
    game->wait(0.6);
    prefs().setInt(keys::timeCount, 1);
    game->press("btPanel");
    EXPECT_TRUE(beating());
    game->wait(0.45);  // the next tick ends the game before the beat is over
    ASSERT_EQ(status(), states::onGameOver);
    EXPECT_EQ(game->findAny("ZelFlyBase"), nullptr);
    game->wait(0.5);
    for (const char* w : kResting) EXPECT_EQ(game->findAny(w), nullptr);
    for (const char* w : kSpinning) EXPECT_EQ(game->findAny(w), nullptr);
}

TEST_F(WingTest, ASpinningWingTurnsAboutItsHingeAtEveryStep) {
    startGame();
    const float perStep = 0.02f * 3333;
    for (const char* w : kSpinning) {
        SCOPED_TRACE(w);
        Transform& wing = at(w);
        Transform& pivot = at("fly_center");
        Transform& axisEnd = at("fly_left_os");
        ASSERT_EQ(wing.parent(), pivot.parent());
        Vec3 localAxis = (axisEnd.localPosition() - pivot.localPosition()).normalized();
        Quat q0 = wing.localRotation();
        Vec3 p0 = wing.localPosition() - pivot.localPosition();
        game->steps(1);
        Quat turn = Quat::axisAngle(localAxis, perStep);
        EXPECT_LT(angleBetween(wing.localRotation(), turn * q0), 0.1f);
        EXPECT_LT(distance(wing.localPosition() - pivot.localPosition(), turn.rotate(p0)), 1e-4f);
        EXPECT_NEAR(angleBetween(wing.localRotation(), q0), perStep, 0.1f);
    }
}

}  // namespace
}  // namespace pd::testing
