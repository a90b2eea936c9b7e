#pragma once
// The game as the apps start it: the engine with every behaviour type of the game registered.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace pd::game {

ComponentRegistry behaviourTypes();
// Builds the engine, loads resources and scene; throws AssetError on a broken asset.
// The asset files, under the assets folder, that the game cannot be played without.
std::vector<std::string> requiredAssetFiles();
std::unique_ptr<Engine> start(EngineConfig config);

// The player has left the app (the page is hidden, the window minimised or unfocused): a running
// game pauses as its pause button pauses it, so the snapshot is stored before the app may be
// closed. Elsewhere nothing happens.
void pauseOnLeaving(Engine& engine);

// Each subsystem adds its behaviour types.
void registerScreenBehaviours(ComponentRegistry& r);
void registerBubbleBehaviours(ComponentRegistry& r);
void registerFlyBehaviours(ComponentRegistry& r);
void registerScoringBehaviours(ComponentRegistry& r);
void registerKeyBehaviours(ComponentRegistry& r);
void registerBestRunBehaviours(ComponentRegistry& r);

}  // namespace pd::game
