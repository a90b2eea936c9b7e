/*
 * Compile-time text constants in two groups: pd::ui names scene objects and pd::faces gives the
 * paths of the materials painted on buttons. As inline constexpr values in a header they need no
 * source file, and each including file sees the same text. The compiler cannot tell whether a
 * string matches the scene or the assets, so a typing slip shows up only at run time, as a failed
 * lookup. They are plain pointers, so compare them through std::string, as the press code does,
 * and not pointer to pointer.
 */
#pragma once
// Names of the scene objects and face materials that the screen code reaches in more than one
// place, so a rename in the scene is one edit here.

namespace pd::ui {

// Buttons and their faces.
inline constexpr const char* btStart = "btStart";
// For sound, level, score and close, a press is dispatched by the plain name while the face is
// painted on the object with the Capture suffix, so the two names of a pair are not
// interchangeable.
inline constexpr const char* btStartCapture = "btStartCapture";
inline constexpr const char* btSound = "btSound";
inline constexpr const char* btSoundCapture = "btSoundCapture";
inline constexpr const char* btLevel = "btLevel";
inline constexpr const char* btLevelCapture = "btLevelCapture";
inline constexpr const char* btScore = "btScore";
inline constexpr const char* btScoreCapture = "btScoreCapture";
inline constexpr const char* btClose = "btClose";
inline constexpr const char* btCloseCapture = "btCloseCapture";
inline constexpr const char* btCloseAds = "btCloseAds";
inline constexpr const char* btBack = "btBack";
inline constexpr const char* btPause = "btPause";
inline constexpr const char* btResume = "btResume";
inline constexpr const char* btPlayMore = "btPlayMore";
inline constexpr const char* btRate = "btRate";
inline constexpr const char* cubeAds = "cubeAds";

// Central objects.

// The help screen's picture of the fly.
inline constexpr const char* helpPicture[] = {"fly_body_OnHelp", "wing_rotate_right_OnHelp",
                                              "wing_rotate_left_OnHelp"};

}  // namespace pd::ui

namespace pd::faces {

inline constexpr const char* start = "Materials/btns/start";
// The play-more button is painted with this face too, so a change of path affects both.
inline constexpr const char* start_down = "Materials/btns/start_down";
inline constexpr const char* start_disabled = "Materials/btns/start_disabled";
inline constexpr const char* sound = "Materials/btns/sound";
inline constexpr const char* sound_down = "Materials/btns/sound_down";
inline constexpr const char* mute = "Materials/btns/mute";
inline constexpr const char* mute_down = "Materials/btns/mute_down";
inline constexpr const char* score = "Materials/btns/score";
inline constexpr const char* score_down = "Materials/btns/score_down";
inline constexpr const char* level = "Materials/btns/level";
inline constexpr const char* level_down = "Materials/btns/level_down";
inline constexpr const char* close = "Materials/btns/close";
// Serves both the close button and the button that closes the ad screen.
inline constexpr const char* close_down = "Materials/btns/close_down";
inline constexpr const char* back = "Materials/btns/back";
inline constexpr const char* back_down = "Materials/btns/back_down";
// Has no pressed twin, because the pause press paints no face and goes straight to the pause
// screen.
inline constexpr const char* pause = "Materials/btns/pause";
inline constexpr const char* resume = "Materials/btns/resume";
inline constexpr const char* resume_down = "Materials/btns/resume_down";

}  // namespace pd::faces
