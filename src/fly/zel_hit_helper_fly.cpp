// The fly's side of the panel behaviour: building the fly for a game, the push latch and the
// wing beat, and the wiggle of the "txtS" label.
#include <array>

#include "screens/zel_hit_helper.h"
#include "state/game_rules.h"
#include "state/keys.h"
#include "state/object_names.h"
#include "state/scene_steps.h"

namespace pd {

namespace {

// Markers closer than this across give no direction worth the name.
constexpr float kMinMarkerSpread = 1e-4f;
// How long the spinning wings replace the resting ones after a push.
constexpr float kWingBeatSeconds = 0.5f;
constexpr float kNightHeadlightIntensity = 200;
// Height of a fresh fly, and the fallback when no height was saved.
constexpr float kStartHeight = 10;
constexpr float kWiggleDegrees = 45;
constexpr double kWiggleHalfSeconds = 0.25;
const Vec3 kOwnZ{0, 0, 1};

constexpr std::array<const char*, 2> kHeadlights = {"Fara1", "Fara2"};
constexpr std::array<const char*, 4> kTopLights = {"topLightGreen", "topLightRed", "topLight1", "topLight2"};
constexpr std::array<const char*, 4> kRestingWings = {"wing_first_right", "wing_second_right", "wing_first_left",
                                                      "wing_second_left"};
constexpr std::array<const char*, 2> kSpinningWings = {"wing_rotate_right", "wing_rotate_left"};

// N is deduced from the list, so the pair of headlights and the four top lights share this code.
// Names without an object or a Light are skipped.
template <size_t N>
void switchLights(Scene& scene, const std::array<const char*, N>& names, bool on) {
    for (const char* name : names)
        if (GameObject* o = scene.find(name))
            if (auto* light = o->get<Light>()) light->setEnabled(on);
}

void setHeadlightIntensity(Scene& scene, float intensity) {
    for (const char* name : kHeadlights)
        if (GameObject* o = scene.find(name))
            if (auto* light = o->get<Light>()) light->intensity = intensity;
}

void showWing(const ObjectRef& wing, bool shown) {
    if (GameObject* o = wing.get())
        if (auto* r = o->get<Renderer>()) r->setVisible(shown);
}

}  // namespace

// Builds the fly, sets its lights by level, then places it from the saved pose or at random. The
// instantiation comes first because the lights, capsule and body are looked up by name afterwards.
// Does nothing when go is null.
void ZelHitHelper::myFly(GameObject* go) {
    if (!go) return;
    Scene& scene = engine().scene();
    Prefs& prefs = engine().prefs();
    Random& random = engine().random();
    GameObject* fly = engine().instantiate("ZelFlyBase", go->transform().position(), Quat::identity());
    if (!fly) return;
    fly->setName("ZelFlyBase");

    // The fly carries its own lights at night only.
    bool night = prefs.getString(keys::myLevelName, values::Day) != values::Day;
    // Any stored level other than Day counts as night; an absent one counts as Day.
    switchLights(scene, kHeadlights, night);
    if (night) setHeadlightIntensity(scene, kNightHeadlightIntensity);
    switchLights(scene, kTopLights, night);

    // The saved position was the capsule's, so it goes back to the capsule, while a fresh game
    // moves the fly's root object instead.
    if (prefs.getString(keys::paused, values::False) == values::True) {
        // The random defaults are drawn at each read, present key or not.
        float x = prefs.getFloat(keys::bug_x, random.range(0, 1));
        float y = prefs.getFloat(keys::bug_y, kStartHeight);
        float z = prefs.getFloat(keys::bug_z, random.range(0, 1));
        float heading = prefs.getFloat(keys::bug_rotate, 0);
        Capsule = scene.find(objects::Capsule);
        if (Capsule) Capsule->transform().setPosition({x, y, z});
        if (GameObject* body = scene.find(objects::buratos)) {
            Transform& t = body->transform();
            // Turns about the world's up axis on top of the rotation the body was built with: a
            // saved heading of 90 leaves it as built, 180 adds a quarter turn.
            t.setRotation(Quat::axisAngle(kUp, heading - 90) * t.rotation());
        }
    } else {
        float r1 = random.range(0, 1);
        float r2 = random.range(0, 1);
        fly->transform().setPosition({r1, kStartHeight, r2});
    }
}

// Only requests the push; fixedUpdate delivers it in a physics step. The request is a single flag,
// so two calls before that step give one impulse.
void ZelHitHelper::fly_impulsing() {
    Scene& scene = engine().scene();
    Cone = scene.find("Cone");
    Torus = scene.find("Torus");
    zaschelka_inpulse_capsule = true;
    myRotateWing.clear();
    myRotateWing = startRoutine(RotateWing(kWingBeatSeconds));
    playSound(engine(), "gas", Missing::skips);
}

// Finds the capsule and body even when no push is waiting, then delivers a pending one. Each early
// return leaves the flag set, so the push is tried again at the next step.
void ZelHitHelper::fixedUpdate() {
    Scene& scene = engine().scene();
    bool ok = true;
    if (Capsule.missing()) {
        Capsule = scene.find(objects::Capsule);
        ok = bool(Capsule);
    }
    if (buratos.missing()) {
        buratos = scene.find(objects::buratos);
        // The body takes no part in the push, yet the push waits until it exists.
        ok = ok && bool(buratos);
    }
    if (!ok || !zaschelka_inpulse_capsule) return;
    // Without both markers, or with markers one above the other, there is no direction yet:
    // the request waits.
    if (Cone.missing() || Torus.missing()) return;
    Vec3 cone = Cone->transform().position(), torus = Torus->transform().position();
    // Points from Cone to Torus with the height dropped, so the push is purely horizontal.
    Vec3 d{torus.x - cone.x, 0, torus.z - cone.z};
    float length = d.length();
    auto* body = Capsule->get<RigidBody>();
    if (length < kMinMarkerSpread || !body) return;
    // Dividing by the length makes the strength independent of the marker distance: markers 3 and
    // 4 units apart in x and z have length 5 and give 0.6 and 0.8 of kPushImpulse.
    body->addImpulse(d * (kPushImpulse / length));
    // Cleared only once the impulse is given, so one request pushes once.
    zaschelka_inpulse_capsule = false;
}

// Swaps the four resting wings for the two spinning ones, waits, and swaps back. The wings are
// held as references across the wait, not as raw pointers.
Routine ZelHitHelper::RotateWing(float myTime) {
    Scene& scene = engine().scene();
    std::array<ObjectRef, 4> resting;
    std::array<ObjectRef, 2> spinning;
    for (size_t i = 0; i < resting.size(); ++i) resting[i] = scene.find(kRestingWings[i]);
    for (size_t i = 0; i < spinning.size(); ++i) spinning[i] = scene.find(kSpinningWings[i]);
    for (auto& w : resting) showWing(w, false);
    for (auto& w : spinning) showWing(w, true);
    co_await Wait{myTime};
    // Wings destroyed meanwhile (the game ended) read as missing and are skipped.
    for (auto& w : resting) showWing(w, true);
    for (auto& w : spinning) showWing(w, false);
}

// Turns the label by 45 degrees and back until the time is up. The end is tested only between full
// rounds of about half a second, so a waitTime of 1.2 runs three rounds, about 1.5 s, and the
// label is not left tilted.
Routine ZelHitHelper::txtS_Blink(float waitTime) {
    double endTime = engine().time() + waitTime;
    ObjectRef label = engine().scene().find("txtS");
    while (engine().time() < endTime && label) {
        label->transform().rotateLocal(kOwnZ, kWiggleDegrees);
        co_await Wait{kWiggleHalfSeconds};
        // The label may have been destroyed during the wait, so it is tested again before use.
        if (!label) co_return;
        label->transform().rotateLocal(kOwnZ, -kWiggleDegrees);
        co_await Wait{kWiggleHalfSeconds};
    }
}

}  // namespace pd
