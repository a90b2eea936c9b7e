#pragma once
// Whole games on the real scene, played through the presses and the clock a player uses. The
// result of a game is set the way a reached wave leaves it: in bubbles_are_present.
#include <string>

#include "scoring/zel_ads_helper.h"
#include "state/keys.h"
#include "support/game_fixture.h"

namespace pd::testing {

struct ScoringTest : GameTest {
    std::string status() { return prefs().getString(keys::game_status, ""); }
    std::string text(const std::string& label) { return need(label).get<TextLabel>()->text; }
    bool shown(const std::string& name) { return need(name).get<Renderer>()->visible(); }
    ZelAdsHelper& wrapper() { return *need("cubeAds").get<ZelAdsHelper>(); }
    int high(const std::string& level, const std::string& suffix) { return prefs().getInt(keys::high(level, suffix), 0); }
    int count(int place, const std::string& level = values::Day) {
        return high(level, keys::suffix::placeDoneCount(place));
    }
    int record(int place, const std::string& level = values::Day) { return high(level, keys::suffix::place(place)); }

    // Begin screen -> help screen -> a running game, waiting out each screen's inert time.
    void startGame() {
        game->wait(0.3);  // the begin screen's buttons come alive 0.2 s after it shows
        game->press("btStart");
        game->wait(0.6);
        game->press("btPanel");
        ASSERT_EQ(status(), states::onRun);
    }
    // The time runs out with a wave of `result` reached.
    void endGameWith(int result) {
        prefs().setInt(keys::bubbles_are_present, result);
        prefs().setInt(keys::timeCount, 1);
        game->wait(1.05);
        ASSERT_EQ(status(), states::onGameOver);
    }
    // The panel touch on the game-over screen, once its buttons are live again.
    void leaveGameOver() {
        game->wait(1.0);
        game->press("btPanel");
    }
    // Game over without an ad due, back to a live begin screen.
    void backToBegin() {
        prefs().setString(keys::AdsEach2, "1");
        leaveGameOver();
        game->wait(1.5);
        ASSERT_EQ(status(), states::onBegin);
        game->wait(0.3);
    }
    void playGame(int result) {
        startGame();
        endGameWith(result);
        backToBegin();
    }
};

}  // namespace pd::testing
