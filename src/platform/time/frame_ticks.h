#pragma once
// Turns a display's frame times into whole frames of one fixed length, so a game played live
// runs the same frames a replay (and every headless test) runs, and its recording stays small.
namespace pd {

class FrameTicks {
public:
    static constexpr double kTick = 1.0 / 60.0;
    // How many frames of kTick to run for `realSeconds` of the display; at most a quarter
    // of a second's worth, as a stall counts no more.
    int take(double realSeconds);

private:
    double carried_ = 0;
};

}  // namespace pd
