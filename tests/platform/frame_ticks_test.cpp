// The live clock in whole frames of 1/60 s: a display's frame times, near 1/60 s or not, become
// as many frames as have passed, and a stall no more than a quarter of a second's worth.
#include <gtest/gtest.h>

#include <vector>

#include "platform/time/frame_ticks.h"

namespace pd {
namespace {

TEST(FrameTicks, TurnsDisplayFramesIntoWholeFrames) {
    constexpr double t = FrameTicks::kTick;
    struct Case {
        const char* display;
        std::vector<double> seconds;
        std::vector<int> ticks;
    };
    const Case cases[] = {
        {"60 Hz with jitter: one each time", {t + 0.0015, t - 0.0015, t + 0.0012, t - 0.0019}, {1, 1, 1, 1}},
        {"120 Hz: one every other time", {t / 2, t / 2, t / 2, t / 2}, {0, 1, 0, 1}},
        {"30 Hz: two each time", {2 * t, 2 * t}, {2, 2}},
        {"a stall of two seconds: a quarter of a second", {2.0, t}, {15, 1}},
        {"a clock that ran back: nothing", {-1.0, t}, {0, 1}},
    };
    for (const Case& c : cases) {
        FrameTicks ticks;
        std::vector<int> got;
        for (double s : c.seconds) got.push_back(ticks.take(s));
        EXPECT_EQ(got, c.ticks) << c.display;
    }
}

}  // namespace
}  // namespace pd
