/*
 * Makes its object follow the capsule, shifted by the offset between two reference spheres, and
 * turns the body towards the shifted centre. start measures the offset once; each physics step
 * then copies the capsule's x and z and calls rotateTo. The capsule and body are looked up again
 * whenever they are missing, the spheres only in start.
 */
#include "fly/zel_fly_helper.h"

#include <algorithm>
#include <cmath>

#include "state/object_names.h"

namespace pd {

namespace {
// The capsule's own height is not followed.
constexpr float kFlightHeight = 0.8f;

void findIfMissing(ObjectRef& ref, Scene& scene, const char* name) {
    if (ref.missing()) ref = scene.find(name);
}
}  // namespace

void ZelFlyHelper::start() {
    Scene& scene = engine().scene();
    SpherePound = scene.find(objects::SpherePound);
    SphereZero = scene.find(objects::SphereZero);
    Capsule = scene.find(objects::Capsule);
    buratos = scene.find(objects::buratos);
    // Without both spheres the offset stays zero and the fly sits directly over the capsule.
    if (!SpherePound || !SphereZero) return;
    DistanceToArena = SpherePound->transform().position() - SphereZero->transform().position();
}

void ZelFlyHelper::fixedUpdate() {
    Scene& scene = engine().scene();
    findIfMissing(Capsule, scene, objects::Capsule);
    findIfMissing(buratos, scene, objects::buratos);
    if (!Capsule) return;
    Vec3 c = Capsule->transform().position();
    gameObject().transform().setPosition({c.x + DistanceToArena.x, kFlightHeight, c.z + DistanceToArena.z});
    rotateTo();
}

void ZelFlyHelper::rotateTo() {
    if (!buratos || !SphereZero) return;
    Vec3 target = SphereZero->transform().position() + DistanceToArena;
    Transform& body = buratos->transform();
    Vec3 at = body.position();
    float dx = target.x - at.x, dz = target.z - at.z;
    // With this heading the body's own -x axis points at the target.
    float heading = std::atan2(dx, dz) * kRadToDeg + 90;
    Quat goal = Quat::axisAngle(kUp, heading);
    // A step of 0.02 s covers 0.68 of the remaining turn; from about 0.03 s the clamp holds it at
    // 1, so the body cannot overshoot.
    float t = std::clamp(static_cast<float>(engine().fixedDeltaTime()) * kTurnRate, 0.f, 1.f);
    body.setRotation(slerp(body.rotation(), goal, t));
}

}  // namespace pd
