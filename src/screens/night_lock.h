#pragma once
// The Night lock: the Night level cannot be started until the Day level's first place was
// reached, or its third place together with a click on an ad.
#include "platform/engine/engine.h"

namespace pd {

// `levelDefault` is the default of the level read ("none" at start-up, "Day" on the panel).
bool nightLockHolds(Prefs& prefs, const char* levelDefault);
// Enables the start button and its click sound and gives it the start face; false when a part
// of it is missing.
bool openStartButton(Engine& engine);
// Enables the start button, then locks it again (face, handler, click sound) while the
// Night lock holds.
void applyStartButtonLock(Engine& engine);

}  // namespace pd
