/*
 * Collects the behaviour types and the asset list, builds the engine with them, loads it and hands
 * ownership to the caller.
 */
#include "game/game.h"

namespace pd::game {

ComponentRegistry behaviourTypes() {
    ComponentRegistry r;
    registerScreenBehaviours(r);
    registerBubbleBehaviours(r);
    registerFlyBehaviours(r);
    registerScoringBehaviours(r);
    registerKeyBehaviours(r);
    registerBestRunBehaviours(r);
    return r;
}

std::vector<std::string> requiredAssetFiles() {
    return {"resources/bubbles.json", "resources/fly.json",    "resources/screens.json", "scene/10_central.json",
            "scene/20_screens.json",  "scene/30_bubbles.json", "scene/40_fly.json"};
}

std::unique_ptr<Engine> start(EngineConfig config) {
    // These two fields replace whatever the caller set, and must be filled before config is moved
    // into the engine.
    config.behaviours = behaviourTypes();
    config.requiredFiles = requiredAssetFiles();
    auto engine = std::make_unique<Engine>(std::move(config));
    engine->load();
    return engine;
}

}  // namespace pd::game
