// Keys on the real scene: the focus ring finds only the buttons a player sees, and a key never
// reaches an ad.
#include <gtest/gtest.h>

#include "keys/zel_key_helper.h"
#include "support/game_fixture.h"

namespace pd::testing {
namespace {

struct KeyTest : GameTest {
    std::string focused() { return need("focusRing").get<ZelKeyHelper>()->focused(); }
    void keys(std::initializer_list<Key> ks) {
        for (Key k : ks) game->key(k);
    }
};

TEST_F(KeyTest, TheRingSkipsTheCloseButtonTheWebBuildHides) {
    // The same keys are pressed in both builds; only what lies below btSound differs.
    struct Case {
        bool web;
        const char* belowSound;
    } cases[] = {{false, "btClose"}, {true, "cubeAds"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.web ? "web" : "desktop");
        DriverOptions options;
        options.webBuild = c.web;
        // Boots anew for each case, so the focus left by the first cannot carry into the second.
        boot(options);
        game->wait(1);
        keys({Key::Down, Key::Right});
        EXPECT_EQ(focused(), "btSound");
        keys({Key::Right});
        EXPECT_EQ(focused(), "btSound") << "nothing lies right of the last button";
        keys({Key::Down});
        EXPECT_EQ(focused(), c.belowSound);
    }
}

TEST_F(KeyTest, AKeyDoesNotReachAnAdCoveringTheScreen) {
    game->wait(1);
    // The cast relies on the fixture's ad service making FakeAdView objects. Setting shown
    // directly puts the ad up without a load.
    auto ad = std::static_pointer_cast<FakeAdView>(ads->createInterstitial("test"));
    ad->shown = true;
    keys({Key::Enter, Key::Space});
    EXPECT_EQ(ads->pressesTaken, 0);
    EXPECT_EQ(prefs().getString("game_status", ""), "onBegin");
    // The counterpart: with the ad gone, one Enter moves the game on, so the keys above were
    // stopped by the ad and were not idle anyway.
    ad->shown = false;
    keys({Key::Enter});
    EXPECT_EQ(prefs().getString("game_status", ""), "onHelp");
}

}  // namespace
}  // namespace pd::testing
