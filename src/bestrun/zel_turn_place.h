#pragma once
// An object with a place for each way the phone is held, kept clear of the screens' own
// buttons and labels: upright below them, turned beside them.
#include "platform/engine/engine.h"

namespace pd {

class ZelTurnPlace : public Behaviour {
public:
    void start() override { update(); }
    void update() override;

    Vec3 portrait{}, landscape{};
};

}  // namespace pd
