#include "game/game.h"

namespace pd::game {

void registerScreenBehaviours(ComponentRegistry&) {}

}  // namespace pd::game
