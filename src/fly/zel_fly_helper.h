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

// On a wing: turns it about its hinge at every physics step.
class ZelWingHelper : public Behaviour {
public:
    int speed = 3333;  // degrees per second
    ObjectRef fly_center;
    ObjectRef fly_left_os;

    void fixedUpdate() override;
};

}  // namespace pd
