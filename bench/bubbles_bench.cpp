// One physics step of the bubble field at large waves: the bubbles' own hooks alone, and the
// whole engine step with the physics world. Pattern waves (36, 120, 400) hold no targets and
// look theirs up by name every step; floating fields hold theirs and look nothing up.
#include <benchmark/benchmark.h>

#include <memory>

#include "bubbles/zel_bubble_helper.h"
#include "headless/driver.h"
#include "screens/zel_hit_helper.h"
#include "state/keys.h"

namespace {

using namespace pd;

enum class Field { Pattern, Floating };

struct BenchGame {
    std::unique_ptr<GameDriver> game = std::make_unique<GameDriver>(DriverOptions{});
    std::vector<ZelBubbleHelper*> helpers;

    BenchGame(Field field, int n) {
        game->wait(2);
        game->press("btStart");
        game->wait(2.5);
        game->press("btPanel");
        game->parkTheFly();  // no pop thins the field while it is measured
        game->steps(1);
        Prefs& prefs = game->prefs();
        // No countdown ends the game while it is measured.
        prefs.setInt(keys::timeCount, 1 << 30);
        prefs.setInt(keys::bubbles_are_present, n);
        GameObject* first = game->find("Bubble_0_1(Bubs)");
        if (field == Field::Pattern) {
            first->get<ZelBubbleHelper>()->addBubble(n);
        } else {
            auto* panel = game->find("btPanel")->get<ZelHitHelper>();
            for (int i = 0; i < n; ++i) panel->myBubble(game->find("SpherePound"), "bench_" + std::to_string(i));
        }
        game->wait(0.5);
        // Floating bubbles grow without end: over a long run they would reach even a parked fly.
        game->find("buratos")->get<SphereCollider>()->setEnabled(false);
        for (GameObject* o : game->engine().scene().all())
            if (auto* h = o->get<ZelBubbleHelper>(); h && o->name().rfind("Bubble_0_", 0) != 0) helpers.push_back(h);
    }
};

void BubbleHooks(benchmark::State& state, Field field) {
    BenchGame bench(field, static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (ZelBubbleHelper* h : bench.helpers) h->fixedUpdate();
    state.counters["bubbles"] = static_cast<double>(bench.helpers.size());
}

void WholeStep(benchmark::State& state, Field field) {
    BenchGame bench(field, static_cast<int>(state.range(0)));
    for (auto _ : state) bench.game->steps(1);
    state.counters["bubbles"] = static_cast<double>(bench.helpers.size());
}

BENCHMARK_CAPTURE(BubbleHooks, pattern, Field::Pattern)->Arg(36)->Arg(120)->Arg(400);
BENCHMARK_CAPTURE(BubbleHooks, floating, Field::Floating)->Arg(36)->Arg(120)->Arg(400);
BENCHMARK_CAPTURE(WholeStep, pattern, Field::Pattern)->Arg(36)->Arg(120)->Arg(400);
BENCHMARK_CAPTURE(WholeStep, floating, Field::Floating)->Arg(36)->Arg(120)->Arg(400);

}  // namespace
