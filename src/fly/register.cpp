#include "game/game.h"

namespace pd::game {

void registerFlyBehaviours(ComponentRegistry&) {}

}  // namespace pd::game
