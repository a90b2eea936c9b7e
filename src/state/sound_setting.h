#pragma once
// The sound setting, and the one way the game plays a sound.
#include "platform/engine/engine.h"

namespace pd {

// True unless the player turned sound off.
bool soundIsOn(const Prefs& prefs);
// Plays `source` from the start at the game's volume, only while sound is on. A missing source
// is skipped.
void playGameSound(const Prefs& prefs, SoundSource* source);

}  // namespace pd
