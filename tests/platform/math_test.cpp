/*
 * Pins the conventions of the vector, quaternion and matrix code: angles in degrees, the sense of
 * a positive turn, the order of Euler angles and the limits of interpolation. Rotations are mostly
 * judged by the vectors they produce, since two quaternions of opposite sign stand for the same
 * turn.
 */
#include <gtest/gtest.h>

#include "platform/math/vec.h"
#include "platform/scene/game_object.h"

namespace pd {
namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, PositiveTurnAboutYTakesZTowardX) {
    expectNear(Quat::axisAngle({0, 1, 0}, 90).rotate({0, 0, 1}), {1, 0, 0});
}

TEST(Math, DomeTurnPutsAssetZUpAndYAlongMinusZ) {
    Quat q = Quat::axisAngle({-1, 0, 0}, 90);
    expectNear(q.rotate({0, 0, 1}), {0, 1, 0});
    expectNear(q.rotate({0, 1, 0}), {0, 0, -1});
}

TEST(Math, CapsuleEulerLaysLongAxisAlongZ) {
    Quat q = Quat::euler(90, 0, 0);
    expectNear(q.rotate({0, 1, 0}), {0, 0, 1});
    expectNear(q.rotate({0, 0, 1}), {0, -1, 0});
}

TEST(Math, EulerOrderIsZThenXThenY) {
    Quat q = Quat::euler(30, 40, 50);
    // The rightmost factor acts first: 50 about z, then 30 about x, then 40 about y.
    Quat manual = Quat::axisAngle({0, 1, 0}, 40) * Quat::axisAngle({1, 0, 0}, 30) * Quat::axisAngle({0, 0, 1}, 50);
    expectNear(q.rotate({1, 2, 3}), manual.rotate({1, 2, 3}));
    expectNear(q.eulerAngles(), {30, 40, 50}, 1e-3f);
    // Angles come back without a sign here: -90 reads as 270.
    EXPECT_NEAR(Quat::euler(0, -90, 0).eulerAngles().y, 270, 1e-3f);
}

TEST(Math, MoveTowardsStopsOnTarget) {
    expectNear(moveTowards({0, 0, 0}, {1, 0, 0}, 0.25f), {0.25f, 0, 0});
    EXPECT_EQ(moveTowards({0, 0, 0}, {1, 0, 0}, 2.f), (Vec3{1, 0, 0}));
}

TEST(Math, SlerpEndsAndMiddle) {
    Quat a = Quat::identity(), b = Quat::axisAngle({0, 1, 0}, 90);
    expectNear(slerp(a, b, 0.5f).rotate({0, 0, 1}), Quat::axisAngle({0, 1, 0}, 45).rotate({0, 0, 1}));
    // A factor past 1 stops at the end: 7 gives the 90 degree turn, not 630.
    expectNear(slerp(a, b, 7.f).rotate({0, 0, 1}), {1, 0, 0});
}

TEST(Math, TrsMatrixMatchesRotateAndScale) {
    Quat q = Quat::euler(10, 20, 30);
    Mat4 m = Mat4::trs({1, 2, 3}, q, {2, 2, 2});
    expectNear(m.transformPoint({1, 0, 0}), Vec3{1, 2, 3} + q.rotate({2, 0, 0}));
}

}  // namespace
}  // namespace pd
