// Leaving the app: a running game pauses exactly as its pause button pauses it; on any other
// screen nothing changes.
#include "screens_fixture.h"

namespace pd::testing {
namespace {

struct LeavingTest : ScreensTest {
    // A game two seconds in.
    void playAWhile() {
        toRun();
        game->wait(2);
    }
};

TEST_F(LeavingTest, ARunningGamePausesAsThePauseButtonDoes) {
    playAWhile();
    game->leave();
    PrefTable left = prefs().table();
    EXPECT_EQ(status(), "onPause");
    EXPECT_EQ(timeScale(), 0);
    EXPECT_NE(str(keys::sostoyanie_bubs_arr), "");

    // The same game, the same seed and time, paused by the button.
    boot({});
    playAWhile();
    game->press("btPause");
    EXPECT_EQ(left, prefs().table());

    // Closed while away: the next start rebuilds the game on the pause screen.
    boot({});
    playAWhile();
    game->leave();
    game->restart();
    EXPECT_EQ(status(), "onPause");
    EXPECT_EQ(timeScale(), 0);
    EXPECT_TRUE(onStage("onPause"));
}

TEST_F(LeavingTest, OffTheRunScreenNothingChanges) {
    const std::vector<std::pair<std::string, std::function<void()>>> screens = {
        {"onBegin", [&] { settle(); }},
        {"onHelp", [&] { toHelp(); }},
        {"onPause", [&] { toRun(); game->press("btPause"); }},
    };
    for (const auto& [screen, reach] : screens) {
        SCOPED_TRACE(screen);
        boot({});
        reach();
        ASSERT_EQ(status(), screen);
        PrefTable before = prefs().table();
        float scale = timeScale();
        game->leave();
        EXPECT_EQ(before, prefs().table());
        EXPECT_EQ(scale, timeScale());
    }
}

}  // namespace
}  // namespace pd::testing
