/*
 * Swings its object by a sine of engine time, by default between 50 and 100 degrees.
 */
#include "fly/zeltxt_s_helper.h"

#include <cmath>

namespace pd {

void ZeltxtSHelper::fixedUpdate() {
    float t = static_cast<float>(engine().time());
    gameObject().transform().setRotation(Quat::euler(90, offset + amp * std::sin(t * speed), -30));
}

}  // namespace pd
