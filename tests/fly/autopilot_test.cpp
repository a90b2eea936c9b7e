// The game can be won: a player who taps at the right moments gets far beyond one who never taps.
#include <gtest/gtest.h>

#include "headless/autopilot.h"

namespace pd::testing {
namespace {

TEST(AutopilotTest, TappingAtTheRightMomentsClearsWaveAfterWave) {
    AutopilotOptions options;
    options.maxGameSeconds = 60;
    AutopilotGame tapping = playAutopilotGame(options, 7);
    options.bot = Bot::NeverTap;
    AutopilotGame idle = playAutopilotGame(options, 7);
    EXPECT_GE(tapping.wave, 7);
    EXPECT_GT(tapping.taps, 0);
    EXPECT_EQ(idle.taps, 0);
    EXPECT_LE(idle.wave, 4);
    EXPECT_LE(idle.seconds, 31);
}

}  // namespace
}  // namespace pd::testing
