#pragma once
// Headless players for whole games on the real scene. The autopilot reads the field as it is and
// taps the play panel when a plan of one or two pushes carries the fly into a bubble sooner than
// any later plan. The human player sees the field as it was 0.2 s before and, as a person does,
// foresees the fly's coast from there to the moment its tap is meant for; it taps at most four
// times a second and lands each tap up to 60 ms off that moment. Together
// with a player who never taps they measure how hard the game is.
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <string>
#include <vector>

#include "headless/driver.h"
#include "headless/flight_plan.h"
#include "platform/core/random.h"

namespace pd {

enum class Bot { Autopilot, Human, NeverTap };

struct AutopilotOptions {
    int games = 20;
    uint64_t seed = 1;          // game i (from 0) runs a fresh app seeded seed + i
    std::string level = "Day";  // "Day" or "Night"; Night is unlocked for the run
    Bot bot = Bot::Autopilot;   // the never-tap player makes only the touch that starts the game
    double maxGameSeconds = 3600;
    std::string assetsDir = defaultAssetsDir();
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
    GameDriver& driver_;
    FlightPlanner planner_{kMinStepsBetweenTaps, 0};
    FieldView view_;
    FlightModel model_;
    int framesSinceTap_ = 1000, framesSinceLook_ = 1000;
    static constexpr int kMinStepsBetweenTaps = 5;
};

// What the human player did with one tap: when it saw, decided and tapped.
struct HumanTap {
    double seenAt, decidedAt, tapsAt;
};

class HumanPlayer {
public:
    static constexpr double kSightDelay = 0.2;    // seconds the field it sees is behind
    static constexpr double kMinTapGap = 0.25;    // four taps a second at most
    static constexpr double kAimAhead = 0.06;     // a tap is meant this long after the decision
    static constexpr double kTimingError = 0.06;  // and lands up to this far either side

    HumanPlayer(GameDriver& driver, uint64_t seed);
    // Whether to tap the panel in this frame.
    bool wantsTap();
    // Every tap decided so far, landed or still due.
    const std::vector<HumanTap>& taps() const { return taps_; }

private:
    void look();
    GameDriver& driver_;
    Random random_;
    FlightPlanner planner_;
    std::deque<FieldView> seen_;  // the field of recent frames, oldest first
    FlightModel model_;
    std::vector<HumanTap> taps_;
    size_t due_ = 0;  // the first tap not yet landed
    int framesSinceLook_ = 1000;
};

// Plays one game in a fresh app with an empty store, from the begin screen to the game over.
AutopilotGame playAutopilotGame(const AutopilotOptions& options, uint64_t seed);
// Plays every game of `options`. As text: one line per game and the average wave; as JSON: one
// line {"games":N,"waves":[...],"mean":M}. Returns the average wave.
double runAutopilot(const AutopilotOptions& options, std::ostream& out, bool json = false);

}  // namespace pd
