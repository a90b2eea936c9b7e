#pragma once
// On a text label: swings it slowly to and fro about the vertical.
#include "platform/engine/engine.h"

namespace pd {

class ZeltxtSHelper : public Behaviour {
public:
    float speed = 0.5f;
    float amp = 25;
    float offset = 75;

    void fixedUpdate() override;
};

}  // namespace pd
