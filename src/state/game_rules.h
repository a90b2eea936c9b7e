#pragma once
// The figures of a game that several parts of it read.
#include <string>

namespace pd {

inline constexpr int kGameSeconds = 15;  // the seconds a game starts with
inline constexpr int kFirstWave = 3;     // the bubbles of a game's first wave
inline constexpr int kBannerWave = 10;   // the wave from which the banner may show
inline constexpr float kPushImpulse = 60;  // the impulse of one push of the fly
inline constexpr int kLowPlace = 4;  // places 4 and 5 share the band below 25

// The record place a result lands in: 1 to 3 by its wreath band, kLowPlace below them.
inline int recordPlaceFor(int result) {
    if (result >= 75) return 1;
    if (result >= 50) return 2;
    if (result >= 25) return 3;
    return kLowPlace;
}

// The material of the wreath of places 1 to 3.
inline std::string wreathMaterial(int place) { return "Materials/btns/venok" + std::to_string(place); }

}  // namespace pd
