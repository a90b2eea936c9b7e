#pragma once
// The desktop program's two ways to show the game.
#include "desktop/desktop_args.h"

namespace pd::desktop {

// The game in a window; 1 with one line on stderr when there is no display.
int windowMain(const DesktopArgs& args);
// One picture rendered without a window; 2 when the script fails, 1 when rendering cannot start.
int screenshotMain(const DesktopArgs& args);

}  // namespace pd::desktop
