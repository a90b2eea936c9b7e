/*
 * Runs the physics world inside an engine and checks how bodies move and rest, which trigger pairs
 * begin, and what rays hit. The fixture's helpers build objects with colliders and bodies, tests
 * move them through their transforms, and step() advances the world and returns the pairs that
 * began, as names. Tables of cases either swap in a new engine for each case or build on the state
 * the former case left, so their order can matter. A destroyed object is gone only after the
 * engine has run a frame. The last test needs no engine: it checks the winding of the generated
 * meshes that mesh colliders rely on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/resources/mesh.h"
#include "support/engine_fixture.h"

namespace pd {
namespace {

using testing::emptyEngine;
using Names = std::vector<std::pair<std::string, std::string>>;

// Turns the generated meshes (faces along +z) so that +z is world up, as the arena does.
const Quat kZUp = Quat::euler(-90, 0, 0);

struct PhysicsTest : ::testing::Test {
    std::unique_ptr<Engine> engine = emptyEngine();
    std::deque<Mesh> meshes;  // stable addresses for the mesh colliders

    PhysicsWorld& world() { return engine->physics(); }

    // The position is a world position even under a parent: a child made at x = 0.5 below a base
    // at x = 10 stands at 0.5, not at 10.5.
    GameObject& object(const std::string& name, Vec3 at, GameObject* parent = nullptr) {
        GameObject& o = engine->scene().create(name, parent);
        o.transform().setPosition(at);
        return o;
    }
    SphereCollider& sphere(const std::string& name, Vec3 at, float radius, bool trigger) {
        auto& s = object(name, at).addComponent<SphereCollider>();
        s.radius = radius;
        s.isTrigger = trigger;
        return s;
    }
    // A sphere on a kinematic body: the fly's body, moved by code.
    SphereCollider& fly(const std::string& name, Vec3 at, bool trigger = false) {
        SphereCollider& s = sphere(name, at, 0.5f, trigger);
        // The body is what lets this sphere form pairs with triggers that have no body of their
        // own.
        s.gameObject().addComponent<RigidBody>().isKinematic = true;
        return s;
    }
    MeshCollider& meshObject(const std::string& name, Mesh mesh, Vec3 at, Quat rotation) {
        meshes.push_back(std::move(mesh));
        GameObject& o = object(name, at);
        o.transform().setRotation(rotation);
        auto& c = o.addComponent<MeshCollider>();
        // The collider keeps a plain pointer into the deque. Meshes of earlier cases stay there
        // until the test ends, so adding another never moves one that is in use.
        c.mesh = &meshes.back();
        return c;
    }
    // A capsule of radius 0.5 and height 2 on a dynamic body, lying along world z.
    RigidBody& capsuleBody(Vec3 at, float drag) {
        GameObject& o = object("Capsule", at);
        o.transform().setRotation(Quat::euler(90, 0, 0));
        o.addComponent<CapsuleCollider>();
        auto& b = o.addComponent<RigidBody>();
        b.drag = drag;
        return b;
    }
    // Each step lasts 0.02 s, so 50 of them make a second. The pairs of all the steps go into one
    // list, so a test that expects one pair from step(3) also proves that the pair was not
    // reported again while the overlap lasted.
    Names step(int steps = 1) {
        Names all;
        for (int i = 0; i < steps; ++i)
            for (const TriggerPair& p : world().step(0.02f))
                all.emplace_back(p.a->gameObject().name(), p.b->gameObject().name());
        return all;
    }
};

Vec3 positionOf(const RigidBody& b) { return b.gameObject().transform().position(); }

TEST_F(PhysicsTest, ImpulseChangesVelocityByImpulseOverMass) {
    struct Case {
        float mass;
        bool kinematic;
        Vec3 impulse, velocity;
    } cases[] = {
        {1, false, {60, 0, 0}, {60, 0, 0}},
        {2, false, {0, 0, -60}, {0, 0, -30}},
        {4, true, {60, 0, 0}, {0, 0, 0}},  // kinematic bodies ignore pushes
    };
    for (const Case& c : cases) {
        // A bare body, without an object or a world: the impulse must change the velocity at once,
        // not at the next step.
        RigidBody b;
        b.mass = c.mass;
        b.isKinematic = c.kinematic;
        b.addImpulse(c.impulse);
        b.addImpulse(c.impulse);
        // Two pushes add up. With mass 2 an impulse of -60 gives -30 each time, so -60 together;
        // the kinematic body stays at 0.
        EXPECT_EQ(b.velocity, c.velocity * 2) << "mass " << c.mass;
    }
}

TEST_F(PhysicsTest, DynamicBodyMovesUnderVelocityAndGravityKinematicOnlyWhereCodePutsIt) {
    GameObject& d = object("dynamic", {0, 100, 0});
    auto& dyn = d.addComponent<RigidBody>();
    dyn.useGravity = false;
    dyn.addImpulse({60, 0, 0});
    GameObject& k = object("kinematic", {0, 100, 0});
    auto& kin = k.addComponent<RigidBody>();
    kin.isKinematic = true;
    // A velocity set directly on a kinematic body must not carry it anywhere.
    kin.velocity = {5, 5, 5};
    GameObject& f = object("falling", {0, 100, 0});
    auto& fall = f.addComponent<RigidBody>();

    step(10);
    // Ten steps are 0.2 s, so the pushed body covers 60 * 0.2 = 12 units.
    EXPECT_NEAR(positionOf(dyn).x, 60 * 0.2f, 1e-3f);
    EXPECT_EQ(positionOf(kin), (Vec3{0, 100, 0}));
    EXPECT_NEAR(fall.velocity.y, -9.81f * 0.2f, 1e-3f);
    // Free fall over 0.2 s is about 0.2 units. The bound of 0.15 leaves room for the way the steps
    // add up the motion.
    EXPECT_LT(positionOf(fall).y, 100 - 0.15f);

    k.transform().setPosition({3, 4, 5});
    step();
    EXPECT_EQ(positionOf(kin), (Vec3{3, 4, 5}));
}

TEST_F(PhysicsTest, DroppedBodiesComeToRestOnTheFloorAndStay) {
    // The rest height is that of the body's centre above a floor at y = 0. The capsule has radius
    // 0.5 and height 2, which gives 0.5 lying and 1 standing; the sphere has radius 0.5, which
    // scale 2 turns into 1.
    struct Case {
        const char* what;
        ColliderShape shape;
        Quat rotation;
        float scale;
        bool meshFloor;
        float restHeight;
        float bounciness = 0;
    } cases[] = {
        {"capsule lying on a disc", ColliderShape::Capsule, Quat::euler(90, 0, 0), 1, true, 0.5f},
        {"capsule standing on a disc", ColliderShape::Capsule, Quat{}, 1, true, 1.f},
        {"sphere on a box", ColliderShape::Sphere, Quat{}, 1, false, 0.5f},
        {"sphere of scale 2 on a disc", ColliderShape::Sphere, Quat{}, 2, true, 1.f},
        {"bouncy sphere on a bouncy disc", ColliderShape::Sphere, Quat{}, 1, true, 0.5f, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine = emptyEngine();
        if (c.meshFloor) {
            meshObject("floor", meshes::disc(5, 48), {}, kZUp).bounciness = c.bounciness;
        } else {
            // A centre at -0.5 and a height of 1 put the top face at y = 0, level with the disc.
            object("floor", {0, -0.5f, 0}).addComponent<BoxCollider>().size = {10, 1, 10};
        }
        GameObject& o = object("body", {0.3f, 10, -0.2f});
        o.transform().setRotation(c.rotation);
        o.transform().setLocalScale({c.scale, c.scale, c.scale});
        if (c.shape == ColliderShape::Capsule) o.addComponent<CapsuleCollider>();
        else o.addComponent<SphereCollider>().bounciness = c.bounciness;
        auto& b = o.addComponent<RigidBody>();
        b.drag = 1;

        // Six seconds for the fall from 10 units and for any bouncing to die out.
        step(300);
        Vec3 rest = positionOf(b);
        EXPECT_NEAR(rest.y, c.restHeight, 0.02f);
        EXPECT_LT(b.velocity.length(), 0.05f);
        // Another 40 s at rest: a slow creep or a sinking into the floor, too small to see in one
        // step, would add up to more than 0.01 by then.
        step(2000);
        EXPECT_NEAR(distance(positionOf(b), rest), 0, 0.01f);
    }
}

TEST_F(PhysicsTest, BouncinessAndFrictionShapeTheResponse) {
    struct Case {
        const char* what;
        float bounciness, friction;
        Vec3 push;
        float minRise, maxRise;   // highest point after the first impact
        float minSpeed, maxSpeed; // horizontal speed left at the end
    } cases[] = {
        {"elastic drop rises again", 1, 0.6f, {}, 4.f, 6.f, 0, 0.01f},
        {"dead drop stays down", 0, 0.6f, {}, 0, 0.6f, 0, 0.01f},
        {"rough floor stops a slide", 0, 0.6f, {5, 0, 0}, 0, 0.6f, 0, 0.01f},
        {"frictionless floor keeps it sliding", 0, 0, {5, 0, 0}, 0, 0.6f, 4.99f, 5.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine = emptyEngine();
        auto& floor = object("floor", {0, -0.5f, 0}).addComponent<BoxCollider>();
        // Wide enough for the longest slide: 5 units per second for 3 s is 15 units.
        floor.size = {1000, 1, 1000};
        floor.bounciness = c.bounciness;
        floor.friction = c.friction;
        // With radius 0.5 the ball's lowest point starts 5 units above the floor.
        GameObject& o = object("ball", {0, 5.5f, 0});
        auto& ball = o.addComponent<SphereCollider>();
        ball.bounciness = c.bounciness;
        ball.friction = c.friction;
        auto& b = o.addComponent<RigidBody>();
        b.addImpulse(c.push);

        bool hit = false;
        float rise = 0;
        // The fall of 5 units takes about 1 s, so the 3 s also hold the whole first rise of the
        // elastic ball, which needs about as long again.
        for (int i = 0; i < 150; ++i) {
            step();
            // Heights count only from the impact on, or the start at 5.5 would pass for a rise. An
            // upward velocity shows a bounce; the height below 0.52 catches the dead drop, which
            // settles near 0.5 without ever moving up.
            hit = hit || b.velocity.y > 0 || positionOf(b).y < 0.52f;
            if (hit) rise = std::max(rise, positionOf(b).y);
        }
        EXPECT_GE(rise, c.minRise);
        EXPECT_LE(rise, c.maxRise);
        float speed = std::hypot(b.velocity.x, b.velocity.z);  // after 3 s
        EXPECT_GE(speed, c.minSpeed);
        EXPECT_LE(speed, c.maxSpeed);
    }
}

TEST_F(PhysicsTest, CapsuleStaysInsideTheClosedDomeUnderRepeatedPushes) {
    constexpr float kRadius = 10;
    meshObject("kupol", meshes::domeShell(kRadius, 48, 24), {}, kZUp);
    meshObject("center", meshes::disc(kRadius, 48), {}, kZUp);
    RigidBody& capsule = capsuleBody({0, 3, 0}, 1.5f);
    capsule.gameObject().get<CapsuleCollider>()->bounciness = 0.5f;

    // The fixed seed repeats the same pushes on every run with the same standard library, so a
    // failing step can be found again.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> angle(0, 6.2831853f);
    std::uniform_int_distribution<int> gap(1, 25);
    float fastest = 0, farthest = 0;
    // The centre of a lying capsule stays half a unit from the floor and from the shell.
    auto inside = [&](int i) {
        Vec3 p = positionOf(capsule);
        farthest = std::max(farthest, p.length());
        // Contact is at 9.5 from the dome's centre and 0.45 more than 0.05 above the floor would
        // be too strict, so both limits are 0.05 looser than touching: 9.55 and 0.45.
        bool ok = p.length() < kRadius - 0.45f && p.y > 0.45f;
        EXPECT_TRUE(ok) << "step " << i << " at " << p.x << ", " << p.y << ", " << p.z;
        return ok;
    };
    // The first push comes at step 0. The gap is at least 1, so next always lies ahead of i after
    // a push and no push is skipped; pushes come 0.02 to 0.5 s apart.
    for (int i = 0, next = 0; i < 100000; ++i) {
        if (i == next) {
            float a = angle(rng);
            capsule.addImpulse(Vec3{std::cos(a), 0, std::sin(a)} * 60);
            next += gap(rng);
        }
        step();
        fastest = std::max(fastest, capsule.velocity.length());
        // Leaves at the first escape: a capsule outside would otherwise report a failure on each
        // of the remaining steps.
        if (!inside(i)) return;
    }
    // These two checks guard the test itself: a capsule that hardly moved would stay inside
    // without proving anything.
    EXPECT_GT(fastest, 60.f);         // pushes piled up
    EXPECT_GT(farthest, kRadius - 1);  // and it met the wall

    // Far beyond what substeps follow, the shell still holds.
    for (int i = 0; i < 16; ++i) {
        float a = 0.4f * float(i);
        // At about 5000 units per second the capsule would cover 100 units in one step, ten times
        // the dome's radius, so looking for overlaps at the end of a step would miss the shell.
        // The 16 directions span 0 to 6 radians, nearly the full circle, and tilt upward.
        capsule.addImpulse(Vec3{std::cos(a), 0.3f, std::sin(a)} * 5000);
        for (int j = 0; j < 10; ++j) {
            step();
            if (!inside(i)) return;
        }
    }
}

TEST_F(PhysicsTest, TriggerEntersOncePerOverlapAndAgainAfterSeparating) {
    sphere("bubble", {0, 0, 0}, 1, true);
    SphereCollider& body = fly("buratos", {5, 0, 0});
    // Radii 1 and 0.5 overlap while the centres are less than 1.5 apart: 1 and about 1.24 are
    // inside, 5 is outside.
    Transform& t = body.gameObject().transform();

    EXPECT_TRUE(step(3).empty());
    t.setPosition({1, 0, 0});
    EXPECT_EQ(step(), (Names{{"bubble", "buratos"}}));
    EXPECT_TRUE(step(5).empty());
    t.setPosition({1.2f, 0.3f, 0});  // still inside
    EXPECT_TRUE(step().empty());
    t.setPosition({5, 0, 0});
    // The end of an overlap gives no pair; it only lets the next contact count as a new beginning.
    EXPECT_TRUE(step().empty());
    t.setPosition({-1, 0, 0});
    EXPECT_EQ(step(), (Names{{"bubble", "buratos"}}));
}

// Shapes are kept between steps while nothing they are made of changes: every change must
// still be seen, on the collider itself or on an object above it.
TEST_F(PhysicsTest, AStillColliderIsSeenAnewOnceItOrItsParentChanges) {
    GameObject& holder = object("holder", {10, 0, 0});
    SphereCollider& bubble = sphere("bubble", {0, 0, 0}, 0.2f, true);
    Transform& t = bubble.gameObject().transform();
    // With false the local position {0, 0, 0} is kept, so the bubble lands on the holder at x =
    // 10, away from the fly.
    t.setParent(&holder.transform(), false);
    fly("buratos", {0, 0, 0});
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool begins;
    };
    // Each case changes the state the former one left, so the order matters. The bubble first sits
    // on the fly, then 5 units away with reach 0.2 + 0.5 = 0.7, then radius 5 reaches it and 0.2
    // does not. Scaling the holder by 0.1 brings the bubble to 0.5 and its radius to 0.02, and
    // 0.52 is just enough.
    const Case cases[] = {
        {"far away", [] {}, false},
        {"parent moved onto the body", [&] { holder.transform().setPosition({0, 0, 0}); }, true},
        {"own place moved away", [&] { t.setLocalPosition({5, 0, 0}); }, false},
        {"radius grown to reach", [&] { bubble.radius = 5; }, true},
        {"radius shrunk", [&] { bubble.radius = 0.2f; }, false},
        {"parent scaled down to reach", [&] { holder.transform().setLocalScale({0.1f, 0.1f, 0.1f}); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        Names expected = c.begins ? Names{{"bubble", "buratos"}} : Names{};
        EXPECT_EQ(step(), expected);
    }
    // A ray cast between steps sees the collider where it is now.
    holder.transform().setPosition({30, 0, 0});
    // The holder at 30 with scale 0.1 puts the bubble's local 5 at x = 30.5, right below the ray's
    // start. No step has run since the move.
    auto hit = world().raycast({{30.5f, 20, 0}, {0, -1, 0}}, kDefaultRaycastMask);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &bubble.gameObject());
}

// The scene tells the world which objects moved; one that moved and went before the next step
// leaves nothing behind, and an object made in its place is seen where it is.
TEST_F(PhysicsTest, AColliderThatMovedAndWasRemovedBeforeTheNextStepLeavesNoTrace) {
    SphereCollider& doomed = sphere("doomed", {10, 0, 0}, 0.5f, true);
    fly("buratos", {0, 0, 0});
    EXPECT_TRUE(step().empty());
    // The move puts the collider onto the fly, so a leftover of it would show up as a pair in the
    // next step.
    doomed.gameObject().transform().setPosition({0, 0, 0});
    engine->destroy(doomed.gameObject());
    // The frame carries out the destroy, so the step below comes after a move whose object is
    // already gone.
    engine->frame(0);
    EXPECT_TRUE(step().empty());
    // Starts away from the fly: a place remembered from the destroyed collider would begin a pair
    // here.
    SphereCollider& next = sphere("next", {10, 0, 0}, 0.5f, true);
    EXPECT_TRUE(step().empty());
    next.gameObject().transform().setPosition({0.5f, 0, 0});
    EXPECT_EQ(step(), (Names{{"next", "buratos"}}));
}

TEST_F(PhysicsTest, SwitchingAColliderOnWhileOverlappingBeginsAnOverlap) {
    GameObject& parent = object("SpherePound", {});
    GameObject& bubbleObject = object("bubble", {}, &parent);
    auto& bubble = bubbleObject.addComponent<SphereCollider>();
    bubble.isTrigger = true;
    fly("buratos", {0.5f, 0, 0});
    struct Switch {
        const char* what;
        std::function<void(bool)> set;
    } switches[] = {
        {"collider", [&](bool on) { bubble.setEnabled(on); }},
        {"object", [&](bool on) { bubbleObject.setActive(on); }},
        {"parent", [&](bool on) { parent.setActive(on); }},
    };
    // An overlap that exists from the very first step also counts as beginning.
    EXPECT_EQ(step(), (Names{{"bubble", "buratos"}}));
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.what);
        s.set(false);
        // Switching off ends the overlap without a report, and nothing begins while it is off.
        EXPECT_TRUE(step(3).empty());
        s.set(true);
        // One pair from three steps: it begins on the first and is not repeated on the other two.
        EXPECT_EQ(step(3), (Names{{"bubble", "buratos"}}));
    }
}

TEST_F(PhysicsTest, OverlapsReportOnlyTriggersMeetingABody) {
    // A pair needs a trigger on at least one side and a body on at least one side, both colliders
    // enabled, and not both on the same body. Each case with an empty result breaks one of these
    // conditions.
    struct Case {
        const char* what;
        std::function<void()> build;
        Names expected;
    } cases[] = {
        {"two triggers without a body",
         [&] {
             sphere("a", {}, 1, true);
             sphere("b", {0.5f, 0, 0}, 1, true);
         },
         {}},
        {"trigger and plain collider without a body",
         [&] {
             sphere("a", {}, 1, true);
             object("b", {0.5f, 0, 0}).addComponent<BoxCollider>();
         },
         {}},
        {"disabled trigger",
         [&] {
             sphere("a", {}, 1, true).setEnabled(false);
             fly("b", {0.5f, 0, 0});
         },
         {}},
        {"plain colliders on two bodies",
         [&] {
             fly("a", {});
             fly("b", {0.5f, 0, 0});
         },
         {}},
        {"trigger on a body and the same body's collider",
         [&] {
             SphereCollider& a = fly("a", {});
             // Both spheres sit on one object and overlap fully, yet a body does not meet itself.
             auto& own = a.gameObject().addComponent<SphereCollider>();
             own.isTrigger = true;
         },
         {}},
        {"trigger on a body and a box without one",
         [&] {
             fly("a", {}, true);
             object("box", {0.5f, 0, 0}).addComponent<BoxCollider>();
         },
         {{"a", "box"}}},
        {"two triggers, one on a body",
         [&] {
             fly("a", {}, true);
             sphere("b", {0.5f, 0, 0}, 1, true);
         },
         {{"a", "b"}}},
        {"trigger and a collider on a child of a body",
         [&] {
             sphere("bubble", {}, 1, true);
             GameObject& base = object("ZelFlyBase", {10, 0, 0});
             // The body is on the base, 10 units off, and the overlapping collider is on its
             // child: a collider counts as part of a body on its parent.
             base.addComponent<RigidBody>().isKinematic = true;
             object("buratos", {0.5f, 0, 0}, &base).addComponent<SphereCollider>();
         },
         {{"bubble", "buratos"}}},
        {"trigger against a dome's mesh",
         [&] {
             meshObject("kupol", meshes::domeShell(10, 24, 12), {}, kZUp);
             // With radius 0.5 the fly spans heights 9.3 to 10.3 and so crosses the shell near 10.
             // The trigger is named first in the pair although the dome was made before it.
             fly("buratos", {0, 9.8f, 0}, true);
         },
         {{"buratos", "kupol"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine = emptyEngine();
        c.build();
        EXPECT_EQ(step(3), c.expected);
    }
}

TEST_F(PhysicsTest, ADestroyedColliderEndsItsOverlapsSilently) {
    GameObject& bubble = sphere("bubble", {}, 1, true).gameObject();
    fly("buratos", {0.5f, 0, 0});
    EXPECT_EQ(step(), (Names{{"bubble", "buratos"}}));
    // The overlap is still going on when one half of it is destroyed.
    engine->destroy(bubble);
    engine->frame(0);  // destroys are carried out at the end of a frame
    EXPECT_TRUE(step(2).empty());
    sphere("bubble2", {}, 1, true);  // added at run time, where the fly is
    EXPECT_EQ(step(2), (Names{{"bubble2", "buratos"}}));
}

TEST_F(PhysicsTest, PairsBeginningInOneStepComeInRegistrationOrder) {
    // Laid out right to left so that no spatial order matches the order of creation.
    fly("fly1", {100, 0, 0});
    // The triggers b0, b1 and b2 stand at x = 3, 2 and 1.
    for (int i = 0; i < 3; ++i) sphere("b" + std::to_string(i), {3.f - float(i), 0, 0}, 1, true);
    fly("fly2", {100, 0, 0});
    // The second fly is moved first, so the order of moves cannot produce the expected order
    // either. At 2.6 it reaches b0 and b1, which are 0.4 and 0.6 away, but not b2 at 1.6; the
    // first fly at 1.4 reaches b1 and b2. Pairs are sorted by trigger and then by the other
    // collider, so b1 lists fly1 before fly2.
    engine->scene().find("fly2")->transform().setPosition({2.6f, 0, 0});
    engine->scene().find("fly1")->transform().setPosition({1.4f, 0, 0});
    EXPECT_EQ(step(), (Names{{"b0", "fly2"}, {"b1", "fly1"}, {"b1", "fly2"}, {"b2", "fly1"}}));
}

TEST_F(PhysicsTest, TriggersPushNothing) {
    auto& zone = object("zone", {0, 5, 0}).addComponent<BoxCollider>();
    zone.size = {4, 1, 4};
    zone.isTrigger = true;
    GameObject& ball = object("ball", {0, 8, 0});
    ball.addComponent<SphereCollider>();
    auto& b = ball.addComponent<RigidBody>();
    Names events = step(100);
    // The ball passes through the whole zone and is reported once.
    EXPECT_EQ(events, (Names{{"zone", "ball"}}));
    // Two seconds of free fall are about 20 units, from 8 down to near -12. A zone that pushed
    // back would have held the ball at 6.
    EXPECT_LT(positionOf(b).y, 0);
}

TEST_F(PhysicsTest, ColliderSizeFollowsTheWorldScale) {
    GameObject& parent = object("SpherePound", {});
    parent.transform().setLocalScale({2, 2, 2});
    GameObject& bubble = object("bubble", {}, &parent);
    auto& s = bubble.addComponent<SphereCollider>();
    s.isTrigger = true;
    s.radius = 0.5f;
    bubble.transform().setLocalScale({4, 4, 4});
    // The scales of parent and child multiply: 0.5 * 2 * 4 = 4.
    EXPECT_FLOAT_EQ(s.worldRadius(), 4);
    bubble.transform().setLocalScale({0.5f, 4, 1});  // the largest axis counts
    EXPECT_FLOAT_EQ(s.worldRadius(), 4);

    // A growing bubble reaches a still fly 3.02 units away once 0.5 * scale + 0.5 >= 3.02.
    parent.transform().setLocalScale({1, 1, 1});
    fly("buratos", {3.02f, 0, 0});
    int touchedAt = -1;
    for (int i = 0; i < 60 && touchedAt < 0; ++i) {
        float scale = 1 + 0.1f * float(i);
        bubble.transform().setLocalScale({scale, scale, scale});
        if (!step().empty()) touchedAt = i;
    }
    // At i = 40 the scale of 5.0 reaches 2.5 + 0.5 = 3.0, just short of 3.02; at 41 it reaches
    // 3.05. Both are far enough from the limit that float rounding cannot shift the step.
    EXPECT_EQ(touchedAt, 41);  // scale 5.1
}

TEST_F(PhysicsTest, RayCastsReportTheNearestHitAndEveryHitInOrder) {
    // Made in another order than along the ray.
    object("capsule", {30, 0, 0}).addComponent<CapsuleCollider>();
    // Turned 90 degrees about y, the quad faces +x, away from the ray's start, and must still be
    // hit.
    meshObject("wall", meshes::quad(4, 4), {40, 0, 0}, Quat::euler(0, 90, 0));
    sphere("sphere", {10, 0, 0}, 1, true);
    GameObject& box = object("box", {20, 0, 0});
    box.addComponent<BoxCollider>();
    box.transform().setLocalScale({4, 4, 4});
    const Ray ray{{0, 0, 0}, {1, 0, 0}};

    std::vector<RayHit> hits = world().raycastAll(ray);
    std::vector<std::string> names;
    for (const RayHit& h : hits) names.push_back(h.object->name());
    EXPECT_EQ(names, (std::vector<std::string>{"sphere", "box", "capsule", "wall"}));
    // Distances run to the surface: 10 - 1 for the sphere, 20 - 2 for the box scaled to 4, 30 -
    // 0.5 for the side of the capsule, and 40 for the flat wall. The sphere is a trigger, and rays
    // hit it all the same.
    const float distances[] = {9, 18, 29.5f, 40};
    // The check of the names does not stop the test, so the bound of 4 keeps a surplus hit from
    // reading past the distances.
    for (size_t i = 0; i < hits.size() && i < 4; ++i) {
        EXPECT_NEAR(hits[i].distance, distances[i], 1e-3f) << names[i];
        EXPECT_NEAR(distance(hits[i].point, Vec3{distances[i], 0, 0}), 0, 1e-3f) << names[i];
        EXPECT_EQ(&hits[i].collider->gameObject(), hits[i].object);
    }
    std::optional<RayHit> nearest = world().raycast(ray);
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->object->name(), "sphere");

    // Objects moved since the last step are hit where they are now.
    engine->scene().find("wall")->transform().setPosition({5, 0, 0});
    EXPECT_EQ(world().raycast(ray)->object->name(), "wall");
}

TEST_F(PhysicsTest, RayCastsSkipIgnoreRaycastDisabledAndWhatTheyStartIn) {
    sphere("target", {10, 1, 0}, 1, false);
    GameObject& dome = meshObject("kupol", meshes::domeShell(5, 24, 12), {}, kZUp).gameObject();
    dome.setLayer(Layer::IgnoreRaycast);
    sphere("off", {7, 1, 0}, 1, false).setEnabled(false);
    sphere("around", {0, 1, 0}, 1, false);  // the ray starts inside it
    const Ray ray{{0, 1, 0}, {1, 0, 0}};

    EXPECT_EQ(world().raycast(ray)->object->name(), "target");
    // Naming the dome's layer in the mask brings it back, and its wall is nearer than the target's
    // surface at 9.
    auto all = world().raycast(ray, layerBit(Layer::Default) | layerBit(Layer::IgnoreRaycast));
    ASSERT_TRUE(all);
    EXPECT_EQ(all->object->name(), "kupol");
    // At height 1 a sphere of radius 5 is sqrt(25 - 1), about 4.9, wide. The tolerance covers the
    // flat triangles, which lie slightly inside the true curve.
    EXPECT_NEAR(all->distance, std::sqrt(24.f), 0.06f);

    // Along -z the ray meets only the dome, which the default mask skips, and the sphere it starts
    // in.
    const Ray miss{{0, 1, 0}, {0, 0, -1}};
    EXPECT_FALSE(world().raycast(miss));
    EXPECT_TRUE(world().raycastAll(miss).empty());
}

TEST(PhysicsMeshes, GeneratedTrianglesWindAlongTheirNormals) {
    // Mesh colliders take a triangle's facing from its winding.
    struct Case {
        const char* what;
        Mesh mesh;
        Vec3 probe;  // a point the surface faces away from (inside) or toward (the dome's centre)
        bool facesProbe;
    } cases[] = {
        {"sphere", meshes::sphere(2, 16, 8), {}, false},
        {"box", meshes::box({1, 2, 3}), {}, false},
        {"capsule", meshes::capsule(0.5f, 2, 16), {}, false},
        {"cone", meshes::cone(1, 2, 16), {0, 1, 0}, false},
        {"torus", meshes::torus(2, 0.5f, 16, 8), {}, false},
        {"dome", meshes::domeShell(5, 16, 8), {}, true},
        {"disc", meshes::disc(1, 16), {0, 0, -1}, false},
        {"quad", meshes::quad(1, 1), {0, 0, -1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int wrong = 0;
        for (size_t i = 0; i + 2 < c.mesh.indices.size(); i += 3) {
            uint32_t a = c.mesh.indices[i], b = c.mesh.indices[i + 1], d = c.mesh.indices[i + 2];
            Vec3 pa = c.mesh.positions[a];
            // The cross product of two edges points to the side from which the corners run
            // counter-clockwise, which is the facing the winding gives.
            Vec3 n = cross(c.mesh.positions[b] - pa, c.mesh.positions[d] - pa);
            // A triangle squeezed to no area has no facing, and the sign of its products would be
            // mere rounding noise.
            if (n.sqrLength() < 1e-12f) continue;
            Vec3 normals = c.mesh.normals[a] + c.mesh.normals[b] + c.mesh.normals[d];
            // The sign of the product with the way from here to the probe tells which side the
            // triangle faces. For the quad, a normal along +z and a probe at z = -1 give a
            // negative product, so it faces away, as its case expects.
            Vec3 centre = (pa + c.mesh.positions[b] + c.mesh.positions[d]) / 3.f;
            if (dot(n, normals) <= 0) ++wrong;
            // Torus tubes bend around their own ring: only the vertex normals are checked there.
            if (std::string(c.what) != "torus" && (dot(n, c.probe - centre) > 0) != c.facesProbe) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
}  // namespace pd
