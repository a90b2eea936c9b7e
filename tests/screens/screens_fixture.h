#pragma once
// The start-up, the screens and the buttons on the real scene, driven by presses and the clock.
#include <functional>
#include <string>
#include <vector>

#include "screens/zel_hit_helper.h"
#include "state/keys.h"
#include "support/game_fixture.h"

namespace pd::testing {

// The place a shown screen ends at (SpherePound - SphereZero) and the one a removed screen
// is sent to.
inline constexpr Vec3 kOnStage{480, 0, 668};
inline constexpr Vec3 kOffStage{2480, 0, 668};

// The buttons every screen change makes inert.
inline const std::vector<std::string> kGated = {"btPanel", "btLevel", "btScore", "btStart", "btCloseAds"};

struct ScreensTest : GameTest {
    std::string status() { return prefs().getString(keys::game_status, "<absent>"); }
    std::string str(const char* key) { return prefs().getString(key, "<absent>"); }
    int integer(const char* key) { return prefs().getInt(key, -999); }
    ZelHitHelper& hit(const std::string& name) { return *need(name).get<ZelHitHelper>(); }
    bool live(const std::string& button) { return hit(button).enabled(); }
    std::string face(const std::string& name) {
        const Material* m = need(name).get<Renderer>()->material;
        return m ? m->path : "<none>";
    }
    bool shown(const std::string& name) { return need(name).get<Renderer>()->visible(); }
    std::string text(const std::string& label) { return need(label).get<TextLabel>()->text; }
    Color color(const std::string& label) { return need(label).get<TextLabel>()->color; }
    Vec3 where(const std::string& name) { return need(name).transform().position(); }
    bool onStage(const std::string& screen) { return distance(where(screen), kOnStage) < 1e-3f; }
    int plays(const std::string& name) { return need(name).get<SoundSource>()->playCount; }
    std::vector<std::string> triggers(const std::string& name) { return need(name).get<Animator>()->firedTriggers; }
    float timeScale() { return game->engine().timeScale(); }

    // Writes into the store, then starts the app again on it.
    void restartWith(const std::function<void(Prefs&)>& write) {
        write(prefs());
        game->restart();
    }
    // Frame by frame until `done` holds, for at most `seconds`.
    bool waitUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < int(seconds / GameDriver::kFrame) && !done(); ++i) game->frames(1);
        return done();
    }
    // Lets a screen change's inert time pass.
    void settle(double seconds = 2.1) { game->wait(seconds); }
    void toHelp() {
        settle();
        game->press("btStart");
        settle();
    }
    void toRun() {
        toHelp();
        game->press("btPanel");
        settle();
    }
};

}  // namespace pd::testing
