#pragma once
// The game as the desktop program runs it, in a window or for a screenshot.
#include <memory>
#include <string>

#include "desktop/desktop_args.h"
#include "headless/driver.h"
#include "game/replay_player.h"

namespace pd::desktop {

// Starts the game on `width` x `height` pixels; prints one line and returns null when an
// asset is broken.
std::unique_ptr<GameDriver> startGame(const DesktopArgs& args, int width, int height,
                                      std::shared_ptr<AudioDevice> audio);
// Reads the replay file and boots its first run; prints one line and returns null when the
// file cannot be read, is not a replay, comes from another version of the game, or an asset
// is broken.
std::unique_ptr<ReplayPlayer> startReplay(const DesktopArgs& args);
// Runs the scenario script against the game: 0 when every line ran and held, 1 when an
// expectation failed, 2 when a line could not run.
int runScript(GameDriver& driver, const std::string& path);

}  // namespace pd::desktop
