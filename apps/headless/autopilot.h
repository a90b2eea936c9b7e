#pragma once
// A headless player for whole games on the real scene. It reads where the fly is, how it moves,
// which way a push would send it and where the bubbles are, and taps the play panel when a push
// would carry the fly into the nearest bubble. It stands for a player in the checks that the
// game can be won: compare it with a player who never taps.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "headless/driver.h"

namespace pd {

struct AutopilotOptions {
    int games = 20;
    uint64_t seed = 1;          // game i (from 0) runs a fresh app seeded seed + i
    std::string level = "Day";  // "Day" or "Night"; Night is unlocked for the run
    bool neverTap = false;      // only the touch that starts the game
    double maxGameSeconds = 3600;
    std::string assetsDir = POPDOME_SOURCE_ASSETS;
    DriverTape* tape = nullptr;  // hears each game's app, for recording replays
};

struct AutopilotGame {
    uint64_t seed = 0;
    int wave = 0;  // the wave size reached: the game's result
    int taps = 0;
    double seconds = 0;
};

class Autopilot {
public:
    explicit Autopilot(GameDriver& driver) : driver_(driver) {}
    // Whether to tap the panel in this frame.
    bool wantsTap();

private:
    struct Disc {
        float x, z, radius;
    };
    struct Flight {
        float x, z, vx, vz;
    };
    bool readScene();
    // Steps until the fly, coasting from `f`, touches a bubble; negative when it never does.
    int stepsToHit(Flight f) const;
    float gapToNearest(float x, float z) const;

    GameDriver& driver_;
    std::vector<Disc> bubbles_;
    Flight now_{};
    float pushX_ = 0, pushZ_ = 0;  // the speed a tap would add
    float drag_ = 0, friction_ = 0, flyRadius_ = 0;
    int framesSinceTap_ = 0;
};

// Plays one game in a fresh app with an empty store, from the begin screen to the game over.
AutopilotGame playAutopilotGame(const AutopilotOptions& options, uint64_t seed);
// Plays every game of `options`, printing one line per game and the average wave; returns it.
double runAutopilot(const AutopilotOptions& options, std::ostream& out);

}  // namespace pd
