// Touches on the play panel push the capsule; the fly follows it into the other arena and
// turns by itself toward that arena's centre.
#include <algorithm>
#include <set>

#include "fly_fixture.h"

namespace pd::testing {
namespace {

// Follows a touch from the panel to the fly. A press plays the thrust sound at once and raises
// zaschelka_inpulse_capsule; a later physics step turns that flag into one push along the level
// line from Cone to Torus and lowers it. The fly's place is the capsule's place moved by
// kSpherePound, and the body buratos turns a share of the way to its heading in each step. Tests
// that measure exact speeds first hang the capsule still, so that the push is the sole source of
// velocity.
struct FlyControlTest : FlyTest {
    int thrustSounds() { return need("gas").get<SoundSource>()->playCount; }
    Vec3 flyPosition() { return at("ZelFlyBase").position(); }
    // Degrees about the vertical axis. At heading 0 the body's -x points along world -x, which is
    // toward the centre for a capsule at (10, 5, 0).
    Quat heading(float degrees) { return Quat::axisAngle({0, 1, 0}, degrees); }
};

TEST_F(FlyControlTest, TwoTouchesBeforeAStepGiveOneHorizontalPushOfSixty) {
    startGameWithCapsuleAt({10, 5, -4});
    // However the markers sit in height, the push stays level.
    Transform& torus = at("Torus");
    torus.setLocalPosition(torus.localPosition() + Vec3{0, 3, 0});
    Vec3 d = pushDirection();
    int sounds = thrustSounds();
    game->press("btPanel");
    game->press("btPanel");
    // The sounds belong to the presses, so both are counted before any step has run, although the
    // two presses share one push.
    EXPECT_EQ(thrustSounds(), sounds + 2);
    game->steps(1);
    // The capsule starts from rest, so its whole velocity is the impulse divided by its mass.
    Vec3 expected = d * (kPush / capsuleBody().mass);
    EXPECT_LT(distance(capsuleBody().velocity, expected), 1e-3f);
    EXPECT_FALSE(panel().zaschelka_inpulse_capsule);
    game->steps(1);
    // With no drag or gravity the speed must stay as it was; a flag left raised would have doubled
    // it in this second step.
    EXPECT_LT(distance(capsuleBody().velocity, expected), 1e-3f);
}

TEST_F(FlyControlTest, EveryThrustSoundsOnTheThrustSourcesOwnVoice) {
    auto audio = std::make_shared<NullAudio>();
    DriverOptions o = options(5);
    o.audio = audio;
    boot(o);
    startGame();
    game->wait(0.5);
    game->press("btPanel");
    game->wait(0.1);
    game->press("btPanel");
    std::set<uint64_t> thrust, others;
    // Sorts the voices by clip into two sets: a single entry in the first means every thrust used
    // the same voice.
    for (const auto& p : audio->played) (p.clip == "thrust" ? thrust : others).insert(p.voice);
    ASSERT_EQ(thrust.size(), 1u);
    // Without other sounds in the record the check for a shared voice would pass with nothing to
    // compare.
    EXPECT_FALSE(others.empty());
    EXPECT_FALSE(others.count(*thrust.begin())) << "another source shares the thrust's voice";
    // At least three thrusts: the touch in startGame that begins the game, and the two presses
    // here.
    EXPECT_GE(std::count_if(audio->played.begin(), audio->played.end(), [](auto& p) { return p.clip == "thrust"; }), 3);
}

TEST_F(FlyControlTest, WithSoundOffThePushComesSilently) {
    startGameWithCapsuleAt({-6, 5, 2});
    prefs().setString(keys::SoundOnOff, values::Off);
    int sounds = thrustSounds();
    Vec3 d = pushDirection();
    game->press("btPanel");
    game->steps(1);
    EXPECT_EQ(thrustSounds(), sounds);
    // The push must match the one with sound on, so the setting silences the thrust without
    // weakening it.
    EXPECT_LT(distance(capsuleBody().velocity, d * (kPush / capsuleBody().mass)), 1e-3f);
}

TEST_F(FlyControlTest, APushWaitsWhileAMarkerIsMissing) {
    startGameWithCapsuleAt({4, 5, 4});
    game->engine().destroy(need("Cone"));
    game->press("btPanel");
    game->steps(3);
    EXPECT_EQ(capsuleBody().velocity, Vec3{});
    // The flag is still up after three steps: the push is held back, not dropped.
    EXPECT_TRUE(panel().zaschelka_inpulse_capsule);
}

TEST_F(FlyControlTest, MarkersOneAboveTheOtherGiveNoDirectionSoNoPush) {
    startGameWithCapsuleAt({4, 5, -4});
    Transform& torus = at("Torus");
    // With Cone at (a, b, c) Torus goes to (a, b + 2, c), so the level difference is zero and has
    // no direction to normalise.
    torus.setLocalPosition(at("Cone").localPosition() + Vec3{0, 2, 0});
    game->press("btPanel");
    game->steps(3);
    EXPECT_EQ(capsuleBody().velocity, Vec3{});
    EXPECT_TRUE(panel().zaschelka_inpulse_capsule);
}

// Runs the start by hand instead of through startGame, because the place before the touch and the
// flag right after it both have to be read. The capsule rests first, so the distance moved comes
// from the push and not from the fall.
TEST_F(FlyControlTest, TheFirstTouchOfAGamePushesOnceThePanelIsBack) {
    game->wait(3);  // the capsule has settled on the water
    game->press("btStart");
    game->wait(0.6);
    Vec3 before = at("Capsule").position();
    game->press("btPanel");
    EXPECT_TRUE(panel().zaschelka_inpulse_capsule);
    game->wait(0.5);
    EXPECT_FALSE(panel().zaschelka_inpulse_capsule);
    EXPECT_GT(distance(at("Capsule").position(), before), 1.f);
}

TEST_F(FlyControlTest, TheFlyFollowsTheCapsuleAtAFixedHeight) {
    startGameWithCapsuleAt({0, 5, 0});
    RigidBody& body = capsuleBody();
    for (Vec3 c : {Vec3{7, 3, -3}, {-20, 25, 15}, {0.5f, 0.5f, 30}}) {
        // Stops the capsule before each placement, so that it stays where it is put during the
        // step. For (7, 3, -3) the fly belongs at (487, 0.8, 665), whatever the capsule's height.
        body.velocity = {};
        at("Capsule").setPosition(c);
        game->steps(1);
        EXPECT_LT(distance(flyPosition(), {c.x + kSpherePound.x, 0.8f, c.z + kSpherePound.z}), 1e-3f)
            << c.x << "," << c.y << "," << c.z;
    }
}

TEST_F(FlyControlTest, TheBodyTurnsItsMinusXTowardTheArenaCentre) {
    startGameWithCapsuleAt({0, 5, 0});
    RigidBody& body = capsuleBody();
    for (auto [x, z] : {std::pair{10.f, 0.f}, {0.f, -10.f}, {-7.f, 7.f}, {3.f, -20.f}}) {
        SCOPED_TRACE(::testing::Message() << x << "," << z);
        body.velocity = {};
        at("Capsule").setPosition({x, 5, z});
        // Each step leaves about 0.32 of the angle, so after 20 steps even a half turn has shrunk
        // far below the tolerance.
        game->steps(20);
        // For (10, 0) the angle is -90 and h is 0; for (0, -10) it is 0 and h is 90. The 90 is
        // there because the body faces along its -x and not along +z.
        float h = std::atan2(-x, -z) * kRadToDeg + 90;
        Quat q = at("buratos").rotation();
        EXPECT_LT(angleBetween(q, heading(h)), 0.05f);
        // Checks the facing directly against the direction to the centre, without relying on the
        // formula for h.
        EXPECT_LT(angleDegrees(q.rotate({-1, 0, 0}), Vec3{-x, 0, -z}), 0.05f);
    }
}

// No direction to the centre is left here. A zero angle plus the offset of 90 gives the expected
// heading.
TEST_F(FlyControlTest, OnTheCentreItselfTheHeadingIsNinety) {
    startGameWithCapsuleAt({0, 5, 0});
    game->steps(20);
    EXPECT_LT(angleBetween(at("buratos").rotation(), heading(90)), 0.05f);
}

TEST_F(FlyControlTest, EachStepTurnsTheBodyAFixedShareOfTheWayAndLevelsIt) {
    startGameWithCapsuleAt({10, 5, 0});
    Quat tilted = Quat::euler(30, 140, 20);
    at("buratos").setRotation(tilted);
    float before = angleBetween(tilted, heading(0));
    game->steps(1);
    // The share is 0.02 * 34 = 0.68, so 0.32 of the angle remains: 100 degrees would become 32.
    // The angle is between whole rotations, so the tilt shrinks along with the turn.
    EXPECT_NEAR(angleBetween(at("buratos").rotation(), heading(0)), before * (1 - 0.02f * 34), 0.05f);
    game->steps(20);
    EXPECT_LT(distance(at("buratos").rotation().rotate({0, 1, 0}), {0, 1, 0}), 1e-3f);
}

TEST_F(FlyControlTest, TheLevelSwitchesTheFlysLights) {
    const char* all[] = {"Fara1", "Fara2", "topLightGreen", "topLightRed", "topLight1", "topLight2"};
    for (const char* level : {"Day", "Night", "Purple"}) {
        SCOPED_TRACE(level);
        prefs().setString(keys::myLevelName, level);
        prefs().setInt(keys::high(values::Day, keys::suffix::placeDoneCount(1)), 1);
        // The level is written before the restart, and the lights are looked up in the game that
        // follows it.
        game->restart();
        startGame();
        bool day = std::string(level) == values::Day;
        for (const char* name : all) EXPECT_EQ(need(name).get<Light>()->enabled(), !day) << name;
        if (day) continue;
        EXPECT_FLOAT_EQ(need("Fara1").get<Light>()->intensity, 200);
        EXPECT_FLOAT_EQ(need("Fara2").get<Light>()->intensity, 200);
    }
}

TEST_F(FlyControlTest, AResumedGamePutsTheCapsuleAndBodyBackFromTheSnapshot) {
    prefs().setString(keys::paused, values::True);
    prefs().setFloat(keys::bug_x, 3);
    prefs().setFloat(keys::bug_y, 4);
    prefs().setFloat(keys::bug_z, -5);
    prefs().setFloat(keys::bug_rotate, 120);
    game->restart();
    EXPECT_EQ(status(), states::onPause);
    EXPECT_EQ(at("Capsule").position(), Vec3(3, 4, -5));
    // The saved angle is applied less 90: 120 gives heading 30.
    EXPECT_LT(angleBetween(at("buratos").rotation(), heading(30)), 1e-3f);
    game->wait(1);  // paused: nothing moves
    EXPECT_EQ(at("Capsule").position(), Vec3(3, 4, -5));
}

TEST_F(FlyControlTest, AResumeWithoutSavedPlaceDrawsOneNearTheOrigin) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        boot(options(seed));
        // Marks a paused game without saving a place or an angle for it.
        prefs().setString(keys::paused, values::True);
        game->restart();
        Vec3 p = at("Capsule").position();
        EXPECT_FLOAT_EQ(p.y, 10);
        // Here x and z fall between 0 and 1, whereas a fresh start may also give negative values.
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, 1);
        EXPECT_GE(p.z, 0);
        EXPECT_LE(p.z, 1);
        // With no saved angle the heading is 0 - 90.
        EXPECT_LT(angleBetween(at("buratos").rotation(), heading(-90)), 1e-3f);
    }
}

}  // namespace
}  // namespace pd::testing
