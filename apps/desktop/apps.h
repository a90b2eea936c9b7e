#pragma once
// The desktop program's way to show the game, and the offscreen picture the harness takes.
#include <functional>

#include "desktop/desktop_args.h"
#include "game/game_session.h"

namespace pd::desktop {

// Runs on the game once it has started, before it is shown (a scenario played first); a status
// other than 0 ends the program with it.
using BeforeShowing = std::function<int(GameSession&)>;

// The game in a window; 1 with one line on stderr when there is no display. With
// `args.capture`, the window's first picture is written there and the program ends.
int windowMain(const DesktopArgs& args, const BeforeShowing& before = {});
// One picture rendered without a window into `args.screenshot`; 1 when rendering cannot start.
int screenshotMain(const DesktopArgs& args, const BeforeShowing& before);

}  // namespace pd::desktop
