#pragma once
// The soak: the autopilot plays game after game on one store, on both levels, with pauses,
// closings of the app, abandoned games, turns of the phone and both kinds of ad interlude mixed
// in. After every game it checks that the scene and the timed routines are back to what they
// were after the first, and that the records agree with the results of every game so far.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace pd::soak {

struct Options {
    int games = 2000;
    uint64_t seed = 1;
    // Short games (the autopilot stops tapping within 20 s) with a whole one every eighth game:
    // what the test suite runs.
    bool quick = false;
    std::string prefsPath = ":memory:";  // or an SQLite file, the desktop's own store
    int reportEvery = 0;                  // a progress line every that many games; 0 for none
};

// Measured on the begin screen once a game and its interlude are over and every delay is done.
struct Figures {
    int game = 0;
    size_t objects = 0;  // scene objects, inactive ones included
    size_t pending = 0;  // timed routines and delayed calls waiting
    long residentKb = 0;
    long heapKb = 0;     // allocated and not freed
};

struct Result {
    int games = 0, ranked = 0, abandoned = 0, closedMidGame = 0, pauses = 0, restoredPauses = 0;
    int nightGames = 0, cheatStarts = 0, turnedGames = 0, interstitials = 0, ownAdScreens = 0, adClicks = 0;
    int bestWave = 0;
    Figures first, last;
    std::vector<std::string> faults;  // empty when every check held
};

Result run(const Options& options, std::ostream& log);
void print(const Result& r, std::ostream& out);

}  // namespace pd::soak
