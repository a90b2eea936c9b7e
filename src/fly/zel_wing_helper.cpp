/*
 * Spins its object about the line from fly_center to fly_left_os.
 */
#include "fly/zel_wing_helper.h"

namespace pd {

void ZelWingHelper::fixedUpdate() {
    Scene& scene = engine().scene();
    if (fly_center.missing()) fly_center = scene.find("fly_center");
    if (fly_left_os.missing()) fly_left_os = scene.find("fly_left_os");
    if (!fly_center || !fly_left_os) return;
    Vec3 pivot = fly_center->transform().position();
    Vec3 axis = (fly_left_os->transform().position() - pivot).normalized();
    // Coinciding points give no axis, so the step is skipped.
    if (axis.sqrLength() == 0) return;
    // At a 0.02 s step this is about 67 degrees.
    gameObject().transform().rotateAround(pivot, axis, static_cast<float>(engine().fixedDeltaTime()) * speed);
}

}  // namespace pd
