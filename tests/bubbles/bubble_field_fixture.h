#pragma once
// A game on the real scene, started by presses as a player starts it, with ways to reach a
// wave of any size and to pop a bubble by bringing it to the fly's body.
#include <string>
#include <vector>

#include "bubbles/zel_bubble_helper.h"
#include "state/keys.h"
#include "support/game_fixture.h"

namespace pd::testing {

struct BubbleFieldTest : GameTest {
    static constexpr float kTolerance = 1e-3f;

    // btStart, then the first touch on the panel on the help screen.
    void startGame() {
        game->wait(2);
        game->press("btStart");
        game->wait(2.5);
        game->press("btPanel");
        game->parkTheFly();
        game->steps(1);
        // Long enough that the countdown never ends a test's game.
        prefs().setInt(keys::timeCount, 100000);
    }
    Vec3 centre() { return need("SpherePound").transform().position(); }
    // The live bubbles whose names begin with `prefix`, in creation order.
    std::vector<GameObject*> bubbles(const std::string& prefix = "") {
        std::vector<GameObject*> r;
        for (GameObject* o : game->engine().scene().all())
            if (!o->destroyed() && o->name().rfind(prefix, 0) == 0 && o->name().find("(Bubs)") != std::string::npos)
                r.push_back(o);
        return r;
    }
    std::vector<GameObject*> wave(int n, const std::string& templ = "Bubble") {
        return bubbles(templ + "_" + std::to_string(n) + "_");
    }
    GameObject* targetOf(const std::string& base) { return find("TargetToFloat_" + base); }
    int countNamed(const std::string& name) {
        int n = 0;
        for (GameObject* o : game->engine().scene().all())
            if (o->name() == name) ++n;
        return n;
    }
    ZelBubbleHelper& helperOf(GameObject& bubble) { return *bubble.get<ZelBubbleHelper>(); }
    // The fly's body touches the bubble in the next physics step.
    void pop(GameObject& bubble) {
        bubble.transform().setPosition(need("buratos").transform().position());
        game->steps(1);
    }
    // The pop of the one bubble left of the field clears a wave of n - 1 and spawns the wave
    // of n. Waits first until the body can pop again after the last wave came.
    void reachWave(int n) {
        auto live = bubbles();
        ASSERT_FALSE(live.empty());
        for (size_t i = 0; i + 1 < live.size(); ++i) game->engine().destroy(*live[i]);
        game->wait(0.4);
        prefs().setInt(keys::bubbles_are_present, n - 1);
        prefs().setInt(keys::count_bubble, n - 2);
        pop(*live.back());
        game->steps(1);
    }
    int plays(const std::string& soundObject) { return need(soundObject).get<SoundSource>()->playCount; }
};

}  // namespace pd::testing
