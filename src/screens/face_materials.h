/*
 * Gives the button faces their material paths, and picks the sound button's resting face from the
 * sound setting. A plain name is the face at rest and a "_down" name the pressed one.
 */
#pragma once
// The materials a button wears as its face, by state.
#include "state/sound_setting.h"

namespace pd::faces {

inline constexpr const char* start = "Materials/btns/start";
inline constexpr const char* start_down = "Materials/btns/start_down";
// Worn while the Night lock holds; applyStartButtonLock sets it together with switching off the
// press handler and the click sound.
inline constexpr const char* start_disabled = "Materials/btns/start_disabled";
// The setting chooses between the sound and mute pairs, the press between the two faces of a pair.
// soundFace returns only the resting ones.
inline constexpr const char* sound = "Materials/btns/sound";
inline constexpr const char* sound_down = "Materials/btns/sound_down";
inline constexpr const char* mute = "Materials/btns/mute";
inline constexpr const char* mute_down = "Materials/btns/mute_down";
inline constexpr const char* score = "Materials/btns/score";
inline constexpr const char* score_down = "Materials/btns/score_down";
inline constexpr const char* level = "Materials/btns/level";
inline constexpr const char* level_down = "Materials/btns/level_down";
inline constexpr const char* close = "Materials/btns/close";
inline constexpr const char* close_down = "Materials/btns/close_down";
inline constexpr const char* back = "Materials/btns/back";
inline constexpr const char* back_down = "Materials/btns/back_down";
inline constexpr const char* pause = "Materials/btns/pause";
inline constexpr const char* resume = "Materials/btns/resume";
inline constexpr const char* resume_down = "Materials/btns/resume_down";

}  // namespace pd::faces

namespace pd {
// The face of the sound button for the current setting.
inline const char* soundFace(const Prefs& prefs) { return soundIsOn(prefs) ? faces::sound : faces::mute; }
}  // namespace pd
