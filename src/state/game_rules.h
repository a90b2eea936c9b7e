#pragma once
// The figures of a game that several parts of it read.
namespace pd {

inline constexpr int kGameSeconds = 15;  // the seconds a game starts with
inline constexpr int kFirstWave = 3;     // the bubbles of a game's first wave
inline constexpr int kBannerWave = 10;   // the wave from which the banner may show
inline constexpr float kPushImpulse = 60;  // the impulse of one push of the fly

}  // namespace pd
