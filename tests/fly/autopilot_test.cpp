// The game can be won: a player who taps at the right moments gets far beyond one who never taps;
// the human player is held to a person's sight and hands.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>

#include "headless/autopilot.h"
#include "state/keys.h"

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

TEST(AutopilotTest, TheJsonLineListsTheWaveOfEveryGameAndTheirMean) {
    AutopilotOptions options;
    options.games = 3;
    options.bot = Bot::NeverTap;
    std::ostringstream out;
    double mean = runAutopilot(options, out, true);
    std::smatch m;
    std::string line = out.str();
    ASSERT_TRUE(std::regex_match(line, m, std::regex(R"(\{"games":3,"waves":\[(\d+),(\d+),(\d+)\],"mean":([0-9.]+)\}\n)")))
        << line;
    double sum = std::stod(m[1]) + std::stod(m[2]) + std::stod(m[3]);
    EXPECT_NEAR(std::stod(m[4]), sum / 3, 0.005);
    EXPECT_NEAR(mean, sum / 3, 1e-9);
}

// A human player's game on the real scene: every tap goes through the play panel as a press.
TEST(HumanPlayerTest, SeesTheFieldLateTapsAtMostFourTimesASecondAndMissesItsMomentByUpTo60Ms) {
    DriverOptions d;
    d.seed = 3;
    GameDriver driver(d);
    driver.wait(1);
    driver.press("btStart");
    driver.wait(0.6);
    driver.press("btPanel");
    HumanPlayer human(driver, 3);
    std::vector<double> landed;
    while (driver.engine().time() < 40 && driver.prefs().getString(keys::game_status, "") == states::onRun) {
        if (human.wantsTap()) {
            landed.push_back(driver.engine().time());
            driver.press("btPanel");
        }
        driver.frames(1);
    }
    const auto& taps = human.taps();
    ASSERT_GE(landed.size(), 20u);
    ASSERT_LE(landed.size(), taps.size());
    double frame = GameDriver::kFrame + 1e-9;
    double earliest = 1, latest = 0;
    for (size_t i = 0; i < landed.size(); ++i) {
        const HumanTap& t = taps[i];
        EXPECT_GE(t.decidedAt - t.seenAt, HumanPlayer::kSightDelay - 1e-9) << "tap " << i;
        EXPECT_LT(t.decidedAt - t.seenAt, HumanPlayer::kSightDelay + frame) << "tap " << i;
        double late = t.tapsAt - t.decidedAt - HumanPlayer::kAimAhead;
        EXPECT_LE(std::abs(late), HumanPlayer::kTimingError + 1e-6) << "tap " << i;
        earliest = std::min(earliest, late);
        latest = std::max(latest, late);
        EXPECT_GE(landed[i], t.tapsAt - 1e-9) << "tap " << i;
        EXPECT_LT(landed[i], t.tapsAt + frame) << "tap " << i;
        if (i > 0) {
            EXPECT_GE(landed[i] - landed[i - 1], HumanPlayer::kMinTapGap - 1e-9) << "tap " << i;
        }
    }
    // The error is spread over its whole range, not a fixed lag.
    EXPECT_LT(earliest, -0.03);
    EXPECT_GT(latest, 0.03);
}

}  // namespace
}  // namespace pd::testing
