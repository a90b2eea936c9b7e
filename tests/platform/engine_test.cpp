/*
 * Runs an engine frame by frame with chosen frame times and checks hook order, routines,
 * destruction, lookup by name, presses, transforms, random ranges and camera rays. The behaviours
 * defined here push strings into the fixture's log, and the tests compare that log or count
 * entries in it. Many tests run frame(0) first, which calls the start hooks without a physics
 * step, and clear the log before the part they measure. A physics step is 0.02 s, so frame(0.04)
 * stands for two steps at normal time scale.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace pd {
namespace {

using testing::emptyEngine;

// Writes every hook it sees into a shared log.
class Recorder : public Behaviour {
public:
    explicit Recorder(std::vector<std::string>& log) : log_(log) {}
    void start() override { log_.push_back("start"); }
    void fixedUpdate() override { log_.push_back("physics"); }
    void update() override { log_.push_back("update"); }
    bool handlesPress() const override { return true; }
    void onPointerDown(const PressEvent& e) override {
        log_.push_back("press");
        lastHit = e.hit;
    }
    // Each call overwrites the handle, so it refers to the latest routine; an earlier one runs on
    // without it.
    void beginRoutine(double wait) { handle = startRoutine(waitThenLog(wait)); }
    void later(double wait) {
        invoke(wait, [this] { log_.push_back("invoke"); });
    }
    // The part before co_await runs inside startRoutine, not in the next frame: the frame order
    // test clears the log after beginRoutine and sees no routine-begin. The rest uses this and
    // log_ when it resumes, so the behaviour must still exist then.
    Routine waitThenLog(double wait) {
        log_.push_back("routine-begin");
        co_await Wait{wait};
        log_.push_back("routine-end");
    }
    RoutineHandle handle;
    std::optional<RayHit> lastHit;

private:
    std::vector<std::string>& log_;
};

struct EngineTest : ::testing::Test {
    std::unique_ptr<Engine> engine = emptyEngine();
    // Behaviours keep a reference to this vector. It is declared after the engine and so destroyed
    // before it, which means that no behaviour may log from its destructor.
    std::vector<std::string> log;
    // Looks straight down from a height of 100, so a press at (195, 422), the middle of a 390 by
    // 844 screen, runs down the y axis to the origin, where the tests leave their buttons.
    GameObject& camera() {
        auto& cam = engine->scene().create("Main Camera");
        cam.setTag(tags::kMainCamera);
        cam.transform().setRotation(Quat::euler(90, 0, 0));
        cam.transform().setPosition({0, 100, 0});
        cam.addComponent<Camera>();
        return cam;
    }
    Recorder& recorder(const std::string& name = "r") {
        return engine->scene().create(name).addComponent<Recorder>(log);
    }
    // Under the camera: a collider without a handler ("bubble") in front of a button, started.
    Recorder& buttonBehindABubble() {
        camera();
        auto& blocker = engine->scene().create("bubble");
        // With radius 5 the sphere fills heights 45 to 55, between the camera at 100 and the
        // button at 0, so the ray meets it first.
        blocker.transform().setPosition({0, 50, 0});
        blocker.addComponent<SphereCollider>().radius = 5;
        Recorder& button = recorder("button");
        button.gameObject().addComponent<BoxCollider>().size = {10, 1, 10};
        engine->frame(0);
        return button;
    }
    int count(const std::string& what) { return static_cast<int>(std::count(log.begin(), log.end(), what)); }
};

TEST_F(EngineTest, FrameRunsStartPhysicsPressUpdateRoutineInOrder) {
    camera();
    Recorder& r = recorder();
    auto& box = r.gameObject().addComponent<BoxCollider>();
    box.size = {10, 1, 10};
    engine->frame(0);  // start hook
    // The wait of 0.01 s is shorter than the frame of 0.02 s, so the routine comes due within the
    // one frame under test and its place after update shows.
    r.beginRoutine(0.01);
    // Drops the entries from start and from the routine's first part, which have already run.
    log.clear();
    engine->queuePress(195, 422);
    engine->frame(0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"physics", "press", "update", "routine-end"}));
}

// Writes its name into a shared log: a Starter when it starts, a Rester in its physics steps.
class Named : public Behaviour {
public:
    Named(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}

protected:
    void sayName() { log_.push_back(name_); }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

class Starter : public Named {
public:
    using Named::Named;
    void start() override { sayName(); }
};

// Makes a Starter in its first physics step.
class StepSpawner : public Behaviour {
public:
    explicit StepSpawner(std::vector<std::string>& log) : log_(log) {}
    void fixedUpdate() override {
        log_.push_back("step");
        // The log entry comes before this check, so each step is recorded while the object is made
        // only once.
        if (made_) return;
        made_ = true;
        engine().scene().create("made").addComponent<Starter>(log_, "made starts");
    }

private:
    std::vector<std::string>& log_;
    bool made_ = false;
};

TEST_F(EngineTest, ABehaviourMadeInAStepStartsBeforeTheNextStepAndWithoutStepsAfterThem) {
    engine->scene().create("spawner").addComponent<StepSpawner>(log);
    engine->frame(0);
    // Two steps: the first makes the Starter, whose start hook must run before the second.
    engine->frame(0.04);
    EXPECT_EQ(log, (std::vector<std::string>{"step", "made starts", "step"}));
    log.clear();
    // At scale 0 no steps run, so the spawner logs nothing, and the new Starter has to start
    // without a step to go before.
    engine->setTimeScale(0);
    engine->scene().create("still").addComponent<Starter>(log, "still starts");
    engine->frame(0.04);
    EXPECT_EQ(log, std::vector<std::string>{"still starts"});
}

// After each of its steps it rests until the scene changes.
class Rester : public Named {
public:
    using Named::Named;
    void fixedUpdate() override {
        sayName();
        restUntilSceneChanges();
    }
};

// Names itself in every physics step, and makes an object in it when told to.
class Maker : public Behaviour {
public:
    explicit Maker(std::vector<std::string>& log) : log_(log) {}
    void fixedUpdate() override {
        log_.push_back("maker");
        if (!make) return;
        // Cleared before the object is made, so one request gives one object even when the frame
        // holds several steps.
        make = false;
        engine().scene().create("made");
    }
    bool make = false;

private:
    std::vector<std::string>& log_;
};

// Behaviours step in the order they were created: early, maker, late. The two Resters on either
// side of the Maker show what a change in the middle of a pass does to those already passed over
// and to those still to come.
TEST_F(EngineTest, ARestingBehaviourSitsOutStepsUntilTheSceneChangesEvenInTheMiddleOfAPass) {
    using Log = std::vector<std::string>;
    Scene& scene = engine->scene();
    scene.create("early").addComponent<Rester>(log, "early");
    Maker& maker = scene.create("maker").addComponent<Maker>(log);
    scene.create("late").addComponent<Rester>(log, "late");
    GameObject& other = scene.create("other");
    engine->frame(0.02);
    EXPECT_EQ(log, (Log{"early", "maker", "late"}));
    log.clear();
    // Both Resters went to rest in the frame before, so only the Maker logs in these two steps.
    engine->frame(0.04);
    EXPECT_EQ(log, (Log{"maker", "maker"}));
    // An object made in the pass wakes those after its maker at once, those before it in the next step.
    log.clear();
    maker.make = true;
    // In step one early is passed over at rest, the Maker makes its object, and late wakes in the
    // same pass. In step two early wakes, while late is at rest again after its own step.
    engine->frame(0.04);
    EXPECT_EQ(log, (Log{"maker", "late", "early", "maker"}));
    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    // The cases run in this order on the same object: activation needs the deactivation before it,
    // and removal has to come last because it ends other.
    const Case cases[] = {
        {"an object made", [&] { scene.create("another"); }},
        {"renamed", [&] { other.setName("renamed"); }},
        {"deactivated", [&] { other.setActive(false); }},
        {"activated", [&] { other.setActive(true); }},
        {"moved to another parent", [&] { other.transform().setParent(&maker.gameObject().transform(), true); }},
        {"removed", [&] { engine->destroy(other); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Lets both Resters step and rest if they are awake, so that a later wake-up can only come
        // from the change being tested.
        engine->frame(0.02);
        c.apply();
        engine->frame(0);  // a removal is carried out at the end of a frame
        log.clear();
        // Two steps: in the first everyone logs, as the change woke both Resters; in the second
        // the Maker is alone, so one change gives one extra step.
        engine->frame(0.04);
        EXPECT_EQ(log, (Log{"early", "maker", "late", "maker"}));
    }
}

TEST_F(EngineTest, StartsComeInOrderOnceEachAndWaitForTheirObjectToBeActive) {
    Scene& scene = engine->scene();
    // The return type has to be spelled out: left to deduction, the lambda would return a
    // GameObject by value, not a reference to the one in the scene.
    auto starter = [&](const std::string& name) -> GameObject& {
        GameObject& o = scene.create(name);
        o.addComponent<Starter>(log, name);
        return o;
    };
    starter("a");
    GameObject& sleeper = starter("sleeper");
    sleeper.setActive(false);
    GameObject& doomed = starter("doomed");
    starter("b");
    // Destruction is asked for before the first frame, yet doomed still starts in it, in its place
    // between a and b.
    engine->destroy(doomed);
    engine->frame(0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "doomed", "b"}));  // destroyed at the end of the frame
    starter("c");
    // Activated after c was made, but sleeper still starts before c: the order is that of
    // creation, not of activation.
    sleeper.setActive(true);
    engine->frame(0.02);
    // Nothing new is due in this frame; it would reveal a start hook that ran twice.
    engine->frame(0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "doomed", "b", "sleeper", "c"}));
}

TEST_F(EngineTest, TimeScaleZeroFreezesStepsWaitsAndInvokesButNotUpdatesOrPresses) {
    camera();
    Recorder& r = recorder();
    r.gameObject().addComponent<BoxCollider>().size = {10, 1, 10};
    engine->frame(0);
    r.beginRoutine(0.1);
    r.later(0.1);
    engine->setTimeScale(0);
    log.clear();
    // Fifty frames are 1 s of real time, ten times the 0.1 s waits. The press frame below is the
    // 51st, hence 51 updates.
    for (int i = 0; i < 50; ++i) engine->frame(0.02);
    engine->queuePress(195, 422);
    engine->frame(0.02);
    EXPECT_EQ(count("physics"), 0);
    EXPECT_EQ(count("routine-end"), 0);
    EXPECT_EQ(count("invoke"), 0);
    EXPECT_EQ(count("update"), 51);
    EXPECT_EQ(count("press"), 1);
    engine->setTimeScale(1);
    // Five frames of 0.02 s make up the whole 0.1 s, so none of the frozen second was counted
    // towards the waits.
    for (int i = 0; i < 5; ++i) engine->frame(0.02);
    EXPECT_EQ(count("routine-end"), 1);
    EXPECT_EQ(count("invoke"), 1);
}

TEST_F(EngineTest, ATimeScaleThatIsNotANumberIsRefused) {
    // A value other than the usual 1 tells a refused scale, which leaves 0.5 in place, from one
    // that was reset.
    engine->setTimeScale(0.5f);
    for (float s : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
        engine->setTimeScale(s);
        EXPECT_EQ(engine->timeScale(), 0.5f) << s;
    }
    double t0 = engine->time();
    // Half speed turns 0.2 s into 0.1 s of engine time, which is five steps of 0.02 s.
    engine->frame(0.2);
    EXPECT_NEAR(engine->time() - t0, 0.1, 1e-9);
    EXPECT_EQ(engine->physicsStepCount(), 5u);
}

// 0.3 / 0.02 is 15, but 0.02 has no exact binary form and fifteen of them need not add up to
// exactly 0.3. The exact count catches a wait that ends one step early or late through rounding.
TEST_F(EngineTest, WaitOfPointThreeResumesAfterFifteenSteps) {
    Recorder& r = recorder();
    engine->frame(0);
    r.beginRoutine(0.3);
    uint64_t steps0 = engine->physicsStepCount();
    int frames = 0;
    // The bound of 100 frames makes a routine that never resumes fail the test instead of hanging
    // it.
    while (count("routine-end") == 0 && frames < 100) {
        engine->frame(0.02);
        ++frames;
    }
    EXPECT_EQ(engine->physicsStepCount() - steps0, 15u);
    EXPECT_EQ(frames, 15);
}

TEST_F(EngineTest, LongFrameCountsAsQuarterSecond) {
    engine->frame(10);
    // The clock moves by the whole 0.25 s although the twelve steps cover only 0.24 s of it.
    EXPECT_NEAR(engine->time(), 0.25, 1e-9);
    EXPECT_EQ(engine->physicsStepCount(), 12u);  // 0.25 / 0.02, the remainder carried
}

TEST_F(EngineTest, HandleRemembersLastRoutineAndOnlyStopStops) {
    Recorder& r = recorder();
    engine->frame(0);
    r.beginRoutine(0.1);
    // A copy of the handle, which still refers to the first routine once beginRoutine has replaced
    // r.handle.
    RoutineHandle first = r.handle;
    r.beginRoutine(0.1);  // the handle now holds the second; the first goes on
    first.clear();        // clearing stops nothing
    // Stops the second routine and reports true; the next call finds nothing running and reports
    // false. The single routine-end below therefore comes from the first, which no handle refers
    // to any more.
    EXPECT_TRUE(r.handle.stop());
    EXPECT_FALSE(r.handle.stop());
    for (int i = 0; i < 10; ++i) engine->frame(0.02);
    EXPECT_EQ(count("routine-end"), 1);
    EXPECT_FALSE(r.handle.running());
}

TEST_F(EngineTest, RoutinesStopWithTheirObjectNotWithTheirBehaviour) {
    Recorder& a = recorder("a");
    Recorder& b = recorder("b");
    Recorder& c = recorder("c");
    engine->frame(0);
    a.beginRoutine(0.1);
    b.beginRoutine(0.1);
    c.beginRoutine(0.1);
    a.setEnabled(false);             // keeps running
    b.gameObject().setActive(false); // stops
    engine->destroy(c.gameObject()); // stops
    // Ten frames are 0.2 s, twice the wait, so a routine that was still alive has ended by now.
    for (int i = 0; i < 10; ++i) engine->frame(0.02);
    EXPECT_EQ(count("routine-end"), 1);
}

TEST_F(EngineTest, DestroyWaitsForTheEndOfTheFrame) {
    Recorder& r = recorder("doomed");
    engine->frame(0);
    // The reference can be asked about the object after it is gone; r itself dangles after the
    // next frame and must not be used.
    ObjectRef ref(&r.gameObject());
    log.clear();
    engine->destroy(r.gameObject());
    EXPECT_EQ(engine->scene().find("doomed"), &r.gameObject());
    EXPECT_TRUE(ref);
    engine->frame(0.02);
    EXPECT_EQ(count("update"), 1);  // its code still ran in the frame it was destroyed
    EXPECT_EQ(engine->scene().find("doomed"), nullptr);
    EXPECT_TRUE(ref.missing());
}

TEST_F(EngineTest, AnAnimatorKeepsOnlyItsRecentTriggersButCountsThemAll) {
    auto& animator = engine->scene().create("label").addComponent<Animator>();
    for (int i = 0; i < 1000; ++i) animator.setTrigger("t" + std::to_string(i));
    EXPECT_EQ(animator.triggerCount(), 1000u);
    ASSERT_EQ(animator.firedTriggers.size(), Animator::kTriggersKept);
    // Of t0 to t999 the last kTriggersKept stay, oldest first. Writing the index through the
    // constant keeps the test valid when the limit changes, up to 1000.
    EXPECT_EQ(animator.firedTriggers.front(), "t" + std::to_string(1000 - Animator::kTriggersKept));
    EXPECT_EQ(animator.firedTriggers.back(), "t999");
}

TEST_F(EngineTest, FindSkipsInactiveObjectsAndTheirChildren) {
    auto& parent = engine->scene().create("parent");
    auto& child = engine->scene().create("child", &parent);
    // The child's own flag is left alone; it is hidden through its parent and comes back with it
    // below.
    parent.setActive(false);
    EXPECT_EQ(engine->scene().find("parent"), nullptr);
    EXPECT_EQ(engine->scene().find("child"), nullptr);
    EXPECT_EQ(engine->scene().all(true).size(), 2u);
    EXPECT_TRUE(engine->scene().all(false).empty());
    parent.setActive(true);
    EXPECT_EQ(engine->scene().find("child"), &child);
    // The object was just found under its old name, so a lookup that kept that answer would fail
    // here.
    child.setName("renamed");
    EXPECT_EQ(engine->scene().find("renamed"), &child);
    EXPECT_EQ(engine->scene().find("child"), nullptr);
}

// A remembered miss must turn into a hit by every way an object can come to hold the name.
TEST_F(EngineTest, RepeatedLookupMissesUntilAnObjectComesToHoldTheName) {
    Scene& scene = engine->scene();
    struct Case {
        const char* how;
        std::function<GameObject&(Scene&)> hidden;  // holds the name, or will, but is not found yet
        std::function<void(GameObject&)> reveal;
    };
    // Each case first sets up an object that find must not return, then changes one thing that
    // makes it count. The lambdas name GameObject& as their result so that reveal works on the
    // object in the scene, not on a copy.
    const Case cases[] = {
        {"renamed", [](Scene& s) -> GameObject& { return s.create("other"); },
         [](GameObject& o) { o.setName("wanted"); }},
        {"activated", [](Scene& s) -> GameObject& {
             GameObject& o = s.create("wanted");
             o.setActive(false);
             return o;
         },
         [](GameObject& o) { o.setActive(true); }},
        {"parent activated", [](Scene& s) -> GameObject& {
             GameObject& parent = s.create("parent");
             parent.setActive(false);
             return s.create("wanted", &parent);
         },
         [](GameObject& o) { o.parent()->setActive(true); }},
        {"moved out of an inactive parent", [](Scene& s) -> GameObject& {
             GameObject& parent = s.create("parent");
             parent.setActive(false);
             return s.create("wanted", &parent);
         },
         [](GameObject& o) { o.transform().setParent(nullptr, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        RepeatedLookup lookup;
        lookup.setName("wanted");
        GameObject& o = c.hidden(scene);
        // Makes the lookup remember a miss; without this call the reveal would have nothing to
        // overturn.
        EXPECT_EQ(scene.find(lookup), nullptr);
        EXPECT_TRUE(scene.stillMisses(lookup));
        c.reveal(o);
        EXPECT_EQ(scene.find(lookup), &o);
        // Asked again to check the answer after a hit as well as the one after a miss.
        EXPECT_EQ(scene.find(lookup), &o);
        // Empties the scene, or the object left by this case would already answer to the name in
        // the next.
        scene.clear([](GameObject&) {});
    }
    // Creation needs no hidden object beforehand, so it stands outside the table.
    RepeatedLookup later;
    later.setName("made later");
    EXPECT_EQ(scene.find(later), nullptr);
    GameObject& made = scene.create("made later");
    EXPECT_EQ(scene.find(later), &made);
}

// A collider without a handler in front of a button: the button still gets the press.
TEST_F(EngineTest, PressGoesToNearestHandlerAndPassesThroughObjectsWithout) {
    Recorder& button = buttonBehindABubble();
    log.clear();
    engine->queuePress(195, 422);
    engine->frame(0);
    EXPECT_EQ(count("press"), 1);
    // The first press proved that the ray reaches the button, so the unchanged count can only be
    // due to the disabling.
    button.setEnabled(false);  // a disabled handler takes no press
    engine->queuePress(195, 422);
    engine->frame(0);
    EXPECT_EQ(count("press"), 1);
}

// The handler behind a collider without one hears of that collider: the ray is cast once.
TEST_F(EngineTest, APressCarriesWhatTheRayMetFirst) {
    Recorder& button = buttonBehindABubble();
    GameObject* blocker = engine->scene().find("bubble");
    engine->queuePress(195, 422);
    engine->frame(0);
    // Stops the test here if no press arrived, since the lines below read through the optional.
    ASSERT_TRUE(button.lastHit);
    EXPECT_EQ(button.lastHit->object, blocker);
    // The camera is at 100 and the top of the sphere at 50 + 5 = 55, which leaves 45.
    EXPECT_NEAR(button.lastHit->distance, 45, 1e-3);
    PressEvent made = engine->pressAt(195, 422);
    ASSERT_TRUE(made.hit);
    EXPECT_EQ(made.hit->object, blocker);
    // So far off the screen the ray passes both colliders, and the event carries no hit.
    EXPECT_FALSE(engine->pressAt(-100000, 422).hit);
}

TEST_F(EngineTest, CanvasFollowsTheScreen) {
    auto& canvas = engine->scene().create("Canvas");
    engine->setScreenSize(844, 390);
    // Half of 844 by 390. The test adds no component to the object, and it is moved to the middle
    // of the screen all the same.
    EXPECT_EQ(canvas.transform().position(), (Vec3{422, 195, 0}));
}

// The parent sits at x = 10 with scale 2. Keeping the world place gives a the local x (12 - 10) /
// 2 = 1; dropping it keeps b's local x of 1, which lands at 10 + 2 * 1 = 12.
TEST(Transform, ParentingKeepsOrDropsWorldPlacement) {
    auto engine = emptyEngine();
    auto& parent = engine->scene().create("p");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setLocalScale({2, 2, 2});
    auto& a = engine->scene().create("a");
    a.transform().setPosition({12, 0, 0});
    a.transform().setParent(&parent.transform(), true);
    EXPECT_NEAR(a.transform().position().x, 12, 1e-5);
    EXPECT_NEAR(a.transform().localPosition().x, 1, 1e-5);
    auto& b = engine->scene().create("b");
    b.transform().setPosition({1, 0, 0});
    b.transform().setParent(&parent.transform(), false);
    EXPECT_NEAR(b.transform().position().x, 12, 1e-5);
}

TEST(Transform, RotateAroundTurnsPositionAndOrientation) {
    auto engine = emptyEngine();
    auto& o = engine->scene().create("o");
    o.transform().setPosition({1, 0, 0});
    o.transform().rotateAround({0, 0, 0}, {0, 1, 0}, 90);
    Vec3 p = o.transform().position();
    EXPECT_NEAR(p.x, 0, 1e-5);
    // The sign fixes the sense of rotation: a positive quarter turn about +y takes +x to -z.
    EXPECT_NEAR(p.z, -1, 1e-5);
    EXPECT_NEAR(o.transform().rotation().eulerAngles().y, 90, 1e-3);
}

// Over 20000 draws from three integers both ends must turn up, while the floats must stay within
// their bounds. Two generators with the same seed have to agree on their first number.
TEST(RandomTest, RangesIncludeBothEnds) {
    Random r(3);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 20000; ++i) {
        int v = r.rangeInt(-1, 1);
        sawLow |= v == -1;
        sawHigh |= v == 1;
        float f = r.range(2, 3);
        ASSERT_GE(f, 2);
        ASSERT_LE(f, 3);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    Random a(9), b(9);
    EXPECT_EQ(a.range(0, 1), b.range(0, 1));
}

}  // namespace
}  // namespace pd

namespace pd {
namespace {

// Projects each box to a screen point and casts a ray back through it, which must hit the same
// box, so the two directions have to agree. Each box is 20 units off the camera's axis in x or z
// alone, so its other screen coordinate stays in the middle.
TEST(CameraRay, LandsOnTheObjectUnderAScreenPointInTheGamePose) {
    auto engine = testing::emptyEngine();
    auto& cam = engine->scene().create("Main Camera");
    cam.setTag(tags::kMainCamera);
    cam.transform().setPosition({477, 333, 668});
    cam.transform().setRotation(Quat::euler(90, 0, 0));
    Camera& camera = cam.addComponent<Camera>();
    camera.fieldOfView = 16;
    auto& right = engine->scene().create("right");
    right.transform().setPosition({497, 100, 668});
    right.addComponent<BoxCollider>().size = {4, 1, 4};
    auto& top = engine->scene().create("top");
    top.transform().setPosition({477, 100, 688});
    top.addComponent<BoxCollider>().size = {4, 1, 4};
    // Upright and sideways, so that mixing up width and height would show.
    for (auto [w, h] : {std::pair{390, 844}, std::pair{844, 390}}) {
        // screenRay takes no size, so the engine's own must match the one passed to
        // worldToScreenPoint.
        engine->setScreenSize(w, h);
        // Not mirrored: +x is to the right of the screen, +z toward its top.
        Vec3 r = camera.worldToScreenPoint(right.transform().position(), float(w), float(h));
        Vec3 t = camera.worldToScreenPoint(top.transform().position(), float(w), float(h));
        EXPECT_GT(r.x, w / 2.f);
        EXPECT_NEAR(r.y, h / 2.f, 0.5f);
        EXPECT_GT(t.y, h / 2.f);
        EXPECT_NEAR(t.x, w / 2.f, 0.5f);
        auto hitR = engine->physics().raycast(engine->screenRay(r.x, r.y));
        auto hitT = engine->physics().raycast(engine->screenRay(t.x, t.y));
        ASSERT_TRUE(hitR && hitT);
        EXPECT_EQ(hitR->object, &right);
        EXPECT_EQ(hitT->object, &top);
        // A point near the corner meets neither box, so the hits above are not given for just any
        // ray.
        EXPECT_FALSE(engine->physics().raycast(engine->screenRay(2, 2)));
    }
}

}  // namespace
}  // namespace pd
