#pragma once
// An object's state as one JSON object, as the scenario scripts print it and the page's probes
// answer: what a test needs to see of it, read-only.
#include "platform/resources/json.h"
#include "platform/scene/game_object.h"

namespace pd {

// {"name", "active", "position", "scale"}, with "text" and "color" for a label, "visible" and
// "material" (null for none) for a renderer, and "enabled" and "pressable" (enabled and active)
// for a press handler.
Json describeObject(GameObject& o);

}  // namespace pd
