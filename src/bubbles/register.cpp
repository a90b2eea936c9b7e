#include "game/game.h"

namespace pd::game {

void registerBubbleBehaviours(ComponentRegistry&) {}

}  // namespace pd::game
