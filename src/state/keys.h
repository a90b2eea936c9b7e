#pragma once
// The register of preference keys: every key the game stores, one constant each, so no key is
// spelled twice in the code. Truth values are strings, each key with its own pair of words.
#include <string>

namespace pd::keys {

// Screen and flow.
inline constexpr const char* game_status = "game_status";
inline constexpr const char* first_run = "first_run";
inline constexpr const char* paused = "paused";

// The running game's counters.
inline constexpr const char* bubbles_are_present = "bubbles_are_present";
inline constexpr const char* count_bubble = "count_bubble";
inline constexpr const char* whole_bubbles = "whole_bubbles";
inline constexpr const char* timeCount = "timeCount";
inline constexpr const char* time_for_play = "time_for_play";

// Level and settings, kept from run to run.
inline constexpr const char* myLevelName = "myLevelName";
inline constexpr const char* CurrentBubbleType = "CurrentBubbleType";
inline constexpr const char* SoundOnOff = "SoundOnOff";
inline constexpr const char* ScreenOrientation = "ScreenOrientation";
inline constexpr const char* cheat_night_level = "cheat_night_level";

// Snapshot of a paused game.
inline constexpr const char* sostoyanie_bubs_arr = "sostoyanie_bubs_arr";
inline constexpr const char* sostoyanie_figure_bubbles = "sostoyanie_figure_bubbles";
inline constexpr const char* sostoyanie_CurrentBubbleType = "sostoyanie_CurrentBubbleType";
inline constexpr const char* sostoyanie_timeCount = "sostoyanie_timeCount";
inline constexpr const char* sostoyanie_time_for_play = "sostoyanie_time_for_play";
inline constexpr const char* sostoyanie_bubbles_are_present = "sostoyanie_bubbles_are_present";
inline constexpr const char* sostoyanie_count_bubble = "sostoyanie_count_bubble";
inline constexpr const char* bug_x = "bug_x";
inline constexpr const char* bug_y = "bug_y";
inline constexpr const char* bug_z = "bug_z";
inline constexpr const char* bug_rotate = "bug_rotate";

// Records: "High" + level + suffix, for example HighDayScore1DoneCount.
inline constexpr const char* OnceGetWin = "OnceGetWin";

// Ads.
inline constexpr const char* AdsEach2 = "AdsEach2";
inline constexpr const char* AdsShown = "AdsShown";
inline constexpr const char* BannerLoaded = "BannerLoaded";
inline constexpr const char* ClickedOnAds = "ClickedOnAds";
inline constexpr const char* BannerClicked = "BannerClicked";

// Per-level record keys.
namespace suffix {
inline constexpr const char* Score = "Score";  // the level's best
std::string place(int n);                      // "Score1" .. "Score5"
std::string placeDoneCount(int n);             // "Score1DoneCount" .. "Score5DoneCount"
}  // namespace suffix
std::string high(const std::string& level, const std::string& suffix);

}  // namespace pd::keys

// Values the keys hold, where several places test them.
namespace pd::values {

inline constexpr const char* Day = "Day";
inline constexpr const char* Night = "Night";
inline constexpr const char* On = "On";
inline constexpr const char* Off = "Off";
inline constexpr const char* yes = "yes";
inline constexpr const char* no = "no";
inline constexpr const char* True = "true";
inline constexpr const char* False = "false";
inline constexpr const char* Landscape = "Landscape";
inline constexpr const char* Portrait = "Portrait";
inline constexpr const char* Bubble = "Bubble";
inline constexpr const char* Bubble_Night = "Bubble_Night";
// Marker defaults: a read that returns one of these found no usable value.
inline constexpr const char* none = "none";
inline constexpr const char* null = "null";

}  // namespace pd::values

// Screen states: the values of game_status, each also the name of the screen object.
namespace pd::states {

inline constexpr const char* onBegin = "onBegin";
inline constexpr const char* onHelp = "onHelp";
inline constexpr const char* onRun = "onRun";
inline constexpr const char* onPause = "onPause";
inline constexpr const char* onGameOver = "onGameOver";
inline constexpr const char* onHighScores = "onHighScores";
inline constexpr const char* onAdMobAds = "onAdMobAds";
inline constexpr const char* onAds = "onAds";
inline constexpr const char* onYouWin = "onYouWin";

}  // namespace pd::states
