#pragma once
// On a wing: turns it about its hinge at every physics step.
#include "platform/engine/engine.h"

namespace pd {

class ZelWingHelper : public Behaviour {
public:
    int speed = 3333;  // degrees per second
    ObjectRef fly_center;
    ObjectRef fly_left_os;

    void fixedUpdate() override;
};

}  // namespace pd
