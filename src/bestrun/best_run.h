#pragma once
// The player's best run of a level: the app's recording kept when a game raised the level's
// best, and read back for watching.
#include <optional>
#include <string>

#include "platform/engine/engine.h"

namespace pd::bestrun {

// The live bubble field written as the pause snapshot would write it.
std::string liveField(Engine& engine);
// The app's recording so far with the store and the field as they are now as its end.
std::optional<Replay> recordingWithEnd(Engine& engine);
// The kept best run of `level`; one of another version of the game, or one that no longer
// reads, is dropped with one line on stderr.
std::optional<Replay> load(Engine& engine, const std::string& level);
// The level's best and the wreath of its highest band ever reached (1 to 3; 0 for none).
int levelBest(const Prefs& prefs, const std::string& level);
int wreathOf(int wave);
int bestWreath(const Prefs& prefs, const std::string& level);

}  // namespace pd::bestrun
