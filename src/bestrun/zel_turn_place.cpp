/*
 * Sets the object's local position on each update; a square screen counts as upright.
 */
#include "bestrun/zel_turn_place.h"

namespace pd {

void ZelTurnPlace::update() {
    gameObject().transform().setLocalPosition(engine().height() >= engine().width() ? portrait : landscape);
}

}  // namespace pd
