#pragma once
// The game as the desktop program runs it, in a window or for a picture.
#include <memory>
#include <string>

#include "desktop/desktop_args.h"
#include "game/game_session.h"
#include "game/replay_player.h"

namespace pd::desktop {

// Starts the game on `width` x `height` pixels on the player's store, keeping best runs beside
// it and sharing into the pictures folder; prints one line and returns null when an asset is
// broken or the store is held by another game.
std::unique_ptr<GameSession> startGame(const DesktopArgs& args, int width, int height,
                                       std::shared_ptr<AudioDevice> audio);
// Reads the replay file and boots its first run; prints one line and returns null when the
// file cannot be read, is not a replay, comes from another version of the game, or an asset
// is broken.
std::unique_ptr<ReplayPlayer> startReplay(const DesktopArgs& args);

}  // namespace pd::desktop
