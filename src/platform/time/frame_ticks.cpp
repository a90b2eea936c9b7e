#include "platform/time/frame_ticks.h"

#include <algorithm>
#include <cmath>

namespace pd {

namespace {
// A display at 60 Hz reports frames a little off 1/60 s; counted as they come, they would run
// two frames one time and none the next.
constexpr double kSnap = 0.002;
constexpr int kMostTicks = 15;
}  // namespace

int FrameTicks::take(double realSeconds) {
    double s = std::max(0.0, realSeconds);
    if (std::abs(s - kTick) < kSnap) s = kTick;
    carried_ += s;
    int n = static_cast<int>(std::floor(carried_ / kTick + 1e-9));
    carried_ = std::max(0.0, carried_ - n * kTick);
    if (n > kMostTicks) {
        n = kMostTicks;
        carried_ = 0;
    }
    return n;
}

}  // namespace pd
