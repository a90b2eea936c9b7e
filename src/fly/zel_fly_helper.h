#pragma once
// On the fly asset: follows the capsule into the fly-and-bubbles arena and steers the body.
#include "platform/engine/engine.h"

namespace pd {

class ZelFlyHelper : public Behaviour {
public:
    // How quickly the body turns to its heading: this fraction per second of the remaining turn,
    // taken per physics step.
    static constexpr float kTurnRate = 34;

    ObjectRef SpherePound;
    ObjectRef SphereZero;
    ObjectRef Capsule;
    ObjectRef buratos;
    Vec3 DistanceToArena{};

    void start() override;
    void fixedUpdate() override;
    void rotateTo();
};

}  // namespace pd
