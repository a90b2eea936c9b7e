#include "game/game.h"

namespace pd::game {

void registerScoringBehaviours(ComponentRegistry&) {}

}  // namespace pd::game
