/*
 * Reads the setting from the store at each play, so a change takes effect with the next sound.
 */
#include "state/sound_setting.h"

#include "state/keys.h"

namespace pd {

namespace {
constexpr float kGameSoundVolume = 0.7f;
}

// An unset key counts as on; a stored word other than On counts as off.
bool soundIsOn(const Prefs& prefs) { return prefs.getString(keys::SoundOnOff, values::On) == values::On; }

void playGameSound(const Prefs& prefs, SoundSource* source) {
    if (!source || !soundIsOn(prefs)) return;
    source->volume = kGameSoundVolume;
    source->play();
}

}  // namespace pd
