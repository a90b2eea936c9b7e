#include "game/game.h"

namespace pd::game {

ComponentRegistry behaviourTypes() {
    ComponentRegistry r;
    registerScreenBehaviours(r);
    registerBubbleBehaviours(r);
    registerFlyBehaviours(r);
    registerScoringBehaviours(r);
    registerKeyBehaviours(r);
    return r;
}

std::unique_ptr<Engine> start(EngineConfig config) {
    config.behaviours = behaviourTypes();
    auto engine = std::make_unique<Engine>(std::move(config));
    engine->load();
    return engine;
}

}  // namespace pd::game
