// The figures of the README's table (tools/bench): the real game headless at waves 3, 36, 120 and
// 400 (one physics step of the world, one whole frame), the start-up to the first frame, and
// whole games of the autopilot.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "allocation_count.h"
#include "bubbles/zel_bubble_helper.h"
#include "headless/autopilot.h"
#include "headless/driver.h"
#include "state/keys.h"

namespace {

using namespace pd;

// A game in play whose field is one wave of `n` bubbles, spawned as the game spawns it. The fly
// is parked outside the field and cannot pop, so the wave stays whole while it is measured.
struct WaveInPlay {
    std::unique_ptr<GameDriver> game = std::make_unique<GameDriver>(DriverOptions{});

    explicit WaveInPlay(int n) {
        game->wait(1);
        game->press("btStart");
        game->wait(0.6);
        game->press("btPanel");
        game->parkTheFly();
        game->steps(1);
        game->prefs().setInt(keys::timeCount, 1 << 30);  // no game over while measuring
        if (n != 3) replaceFirstWave(n);
        game->wait(0.5);
        // After the wave's own re-enable of the fly's body, 0.3 s after it spawned.
        game->find("buratos")->get<SphereCollider>()->setEnabled(false);
    }


    void replaceFirstWave(int n) {
        game->prefs().setInt(keys::bubbles_are_present, n);
        game->find("Bubble_0_1(Bubs)")->get<ZelBubbleHelper>()->addBubble(n);
        for (GameObject* o : game->engine().scene().all())
            if (o->name().find("Bubble_0_") != std::string::npos) game->engine().destroy(*o);
        game->frames(1);
    }
};

void GamePhysicsStep(benchmark::State& state) {
    WaveInPlay wave(static_cast<int>(state.range(0)));
    PhysicsWorld& physics = wave.game->engine().physics();
    for (auto _ : state) benchmark::DoNotOptimize(physics.step(0.02f));
}
BENCHMARK(GamePhysicsStep)->Arg(3)->Arg(36)->Arg(120)->Arg(400)->Unit(benchmark::kMicrosecond);

void GameFrame(benchmark::State& state) {
    WaveInPlay wave(static_cast<int>(state.range(0)));
    Engine& engine = wave.game->engine();
    for (auto _ : state) engine.frame(GameDriver::kFrame);
}
BENCHMARK(GameFrame)->Arg(3)->Arg(36)->Arg(120)->Arg(400)->Unit(benchmark::kMicrosecond);

// The heap allocations of a frame as GameFrame runs it, over 100 s of game time: a wave in play
// makes none but the countdown's tick, once a second. (A counter of its own: the CSV output
// wants the same counters in every benchmark it lists.)
void AllocationsPerFrame(benchmark::State& state) {
    WaveInPlay wave(static_cast<int>(state.range(0)));
    Engine& engine = wave.game->engine();
    uint64_t before = bench::allocationCount();
    for (auto _ : state) engine.frame(GameDriver::kFrame);
    state.counters["allocations"] =
        benchmark::Counter(double(bench::allocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(AllocationsPerFrame)->Arg(400)->Iterations(6000)->Unit(benchmark::kMicrosecond);

// From nothing to the first frame: the resources, the scene and the start-up of every behaviour.
void GameStartUp(benchmark::State& state) {
    for (auto _ : state) {
        auto game = std::make_unique<GameDriver>(DriverOptions{});
        benchmark::DoNotOptimize(game.get());
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(GameStartUp)->Unit(benchmark::kMillisecond);

// Whole games from the begin screen to the game over, as fast as the headless game runs them.
void GameAutopilot(benchmark::State& state) {
    AutopilotOptions options;
    uint64_t seed = 1;
    for (auto _ : state) benchmark::DoNotOptimize(playAutopilotGame(options, seed++).wave);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(GameAutopilot)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
