// Frame cost of the desktop renderer on the real game with a big wave on screen (run on Mesa's
// software renderer here): the whole frame (game step, draw, finish) and the draw alone.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bubbles/zel_bubble_helper.h"
#include "headless/driver.h"
#include "platform/render/gl/gl.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/offscreen.h"
#include "state/keys.h"

namespace {

constexpr int kWidth = 390, kHeight = 844;

pd::render::OffscreenContext* context() {
    static std::unique_ptr<pd::render::OffscreenContext> c = [] {
        std::string error;
        auto made = pd::render::OffscreenContext::create(error);
        if (!made) std::fprintf(stderr, "no offscreen GL: %s\n", error.c_str());
        return made;
    }();
    return c.get();
}

// A game in play whose current wave has `size` bubbles, spawned as the game spawns a wave.
struct BigWave {
    pd::GameDriver game{{}};
    int bubbles = 0;

    explicit BigWave(int size) {
        game.wait(3);
        game.press("btStart");
        game.wait(1);
        game.press("btPanel");
        game.wait(0.5);
        pd::ZelBubbleHelper* spawner = nullptr;
        for (pd::GameObject* o : game.engine().scene().all())
            if (auto* b = o->get<pd::ZelBubbleHelper>()) spawner = b;
        if (!spawner) return;
        game.prefs().setInt(pd::keys::bubbles_are_present, size);
        spawner->addBubble(size);
        game.frames(2);
        for (pd::GameObject* o : game.engine().scene().all())
            if (o->name().find("(Bubs)") != std::string::npos && o->get<pd::Renderer>()) ++bubbles;
    }
};

void report(benchmark::State& state, const pd::render::GlRenderer& r, const BigWave& w) {
    state.counters["bubbles"] = w.bubbles;
    state.counters["drawCalls"] = r.lastFrame().drawCalls;
    state.counters["meshInstances"] = r.lastFrame().meshInstances;
}

void BM_GameFrame(benchmark::State& state) {
    if (!context()) return state.SkipWithError("no OpenGL ES 3 context");
    BigWave wave(int(state.range(0)));
    pd::render::RenderTarget target(kWidth, kHeight, int(state.range(1)));
    pd::render::GlRenderer renderer({POPDOME_SOURCE_ASSETS, ""});
    renderer.draw(wave.game.engine(), kWidth, kHeight);
    glFinish();
    for (auto _ : state) {
        wave.game.engine().frame(1.0 / 60);
        renderer.draw(wave.game.engine(), kWidth, kHeight);
        glFinish();
    }
    report(state, renderer, wave);
}

void BM_DrawOnly(benchmark::State& state) {
    if (!context()) return state.SkipWithError("no OpenGL ES 3 context");
    BigWave wave(int(state.range(0)));
    pd::render::RenderTarget target(kWidth, kHeight, int(state.range(1)));
    pd::render::GlRenderer renderer({POPDOME_SOURCE_ASSETS, ""});
    renderer.draw(wave.game.engine(), kWidth, kHeight);
    glFinish();
    for (auto _ : state) {
        renderer.draw(wave.game.engine(), kWidth, kHeight);
        glFinish();
    }
    report(state, renderer, wave);
}

// Mesa's software renderer draws on worker threads: the process CPU time is the honest figure.
// Arguments: the wave size, and the samples per pixel (the window asks for 4).
void waves(benchmark::internal::Benchmark* b) {
    b->ArgNames({"wave", "samples"});
    for (int samples : {1, 4})
        for (int wave : {3, 40, 120, 400}) b->Args({wave, samples});
    b->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
}
BENCHMARK(BM_GameFrame)->Apply(waves);
BENCHMARK(BM_DrawOnly)->Apply(waves);

}  // namespace

BENCHMARK_MAIN();
