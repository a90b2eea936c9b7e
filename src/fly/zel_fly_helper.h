#pragma once
// On the fly asset: follows the capsule into the fly-and-bubbles arena and steers the body.
#include "platform/engine/engine.h"

namespace pd {

class ZelFlyHelper : public Behaviour {
public:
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
