// The label "txtS" swings slowly about the vertical; txtS_Blink wiggles it for a while.
#include "fly/zeltxt_s_helper.h"
#include "fly_fixture.h"

namespace pd::testing {
namespace {

struct TextEffectsTest : FlyTest {
    ZeltxtSHelper& swing() { return *need("txtS").get<ZeltxtSHelper>(); }
    Quat label() { return at("txtS").rotation(); }
    // Built from the helper's present fields, so a test that changes them gets the matching turn.
    // The sine takes radians: with speed 0.5, amp 25 and offset 75, at t = 0.5 the middle angle is
    // 75 + 25 * sin(0.25), about 81.2.
    Quat swingAt(double t) {
        ZeltxtSHelper& s = swing();
        return Quat::euler(90, s.offset + s.amp * std::sin(float(t) * s.speed), -30);
    }
    // Only starts the routine, with the panel as its owner; the caller must advance the game to
    // see the wiggles.
    RoutineHandle blink(float seconds) {
        ZelHitHelper& p = panel();
        return game->engine().scheduler().start(p, p.txtS_Blink(seconds));
    }
};

TEST_F(TextEffectsTest, TheSwingStartsSlowAndWideUnlessTheSceneSaysOtherwise) {
    ZeltxtSHelper plain;
    EXPECT_FLOAT_EQ(plain.speed, 0.5f);
    EXPECT_FLOAT_EQ(plain.amp, 25);
    EXPECT_FLOAT_EQ(plain.offset, 75);
    // The scene's label swings gently about reading level.
    EXPECT_FLOAT_EQ(swing().speed, 2);
    EXPECT_FLOAT_EQ(swing().amp, 15);
    EXPECT_FLOAT_EQ(swing().offset, -30);
}

TEST_F(TextEffectsTest, TheLabelSwingsWithGameTime) {
    swing().speed = 0.5f;
    swing().amp = 25;
    swing().offset = 75;
    for (double span : {0.5, 2.0, 3.3, 6.0}) {
        game->wait(span);
        // Read from the engine, not summed from the spans, so time spent before the test does not
        // matter.
        double t = game->engine().time();
        EXPECT_LT(angleBetween(label(), swingAt(t)), 0.1f) << t;
    }
}

TEST_F(TextEffectsTest, WithoutAmplitudeTheLabelStandsAtTheMiddleAndAPauseStopsIt) {
    swing().amp = 0;
    game->wait(1.3);
    EXPECT_LT(angleBetween(label(), Quat::euler(90, swing().offset, -30)), 0.1f);
    // The label must be moving again before the pause, or standing still would prove nothing.
    swing().amp = 25;
    game->wait(0.5);
    Quat before = label();
    game->engine().setTimeScale(0);
    game->wait(2);
    EXPECT_EQ(label(), before);
}

TEST_F(TextEffectsTest, ABlinkOfNoTimeDoesNothing) {
    swing().setEnabled(false);  // the swing would overwrite any turn at the next step
    game->wait(0.1);
    Quat before = label();
    for (float t : {0.f, -1.f}) {
        // Zero and negative times end within the start itself, before a frame has run.
        RoutineHandle h = blink(t);
        EXPECT_FALSE(h.running());
        game->wait(0.3);
        EXPECT_EQ(label(), before);
    }
}

TEST_F(TextEffectsTest, ABlinkOfSixTenthsWigglesTwice) {
    swing().setEnabled(false);
    game->wait(0.1);
    Quat rest = label();
    // Multiplied on the right, so the 45 degrees are about the label's own z axis.
    Quat turned = rest * Quat::axisAngle({0, 0, 1}, 45);
    RoutineHandle h = blink(0.6f);
    int wiggles = 0;
    bool wasTurned = false;
    for (int frame = 0; frame < 120; ++frame) {
        bool isTurned = angleBetween(label(), turned) < 0.1f;
        EXPECT_TRUE(isTurned || angleBetween(label(), rest) < 0.1f) << frame;
        // Counts changes from rest to turned, so a turn held over many frames is one wiggle.
        if (isTurned && !wasTurned) ++wiggles;
        wasTurned = isTurned;
        game->frames(1);
    }
    EXPECT_EQ(wiggles, 2);
    EXPECT_FALSE(h.running());
    EXPECT_LT(angleBetween(label(), rest), 0.1f);
}

}  // namespace
}  // namespace pd::testing
