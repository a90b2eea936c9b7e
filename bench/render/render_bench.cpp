// Frame cost of the desktop renderer on the real game with a big wave on screen (run on Mesa's
// software renderer here): the whole frame (game step, draw, finish) and the draw alone, and the
// whole frame with edges smoothed by four samples of the renderer's own, copied out.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "gl/gl.h"
#include "gl/gl_renderer.h"
#include "render/big_wave.h"

namespace {

using namespace pd::bench;

void report(benchmark::State& state, const pd::render::GlRenderer& r, const BigWave& w) {
    if (r.lastFrame().meshInstances < w.bubbles / 2) return state.SkipWithError("the wave was over before the frames were");
    state.counters["bubbles"] = w.bubbles;
    state.counters["drawCalls"] = r.lastFrame().drawCalls;
    state.counters["meshInstances"] = r.lastFrame().meshInstances;
}

// The renderer draws with `rendererSamples` into a target of `targetSamples`.
void gameFrame(benchmark::State& state, int targetSamples, int rendererSamples) {
    if (!context()) return state.SkipWithError("no OpenGL ES 3 context");
    BigWave wave(int(state.range(0)));
    pd::render::RenderTarget target(kWidth, kHeight, targetSamples);
    pd::render::GlRenderer renderer({POPDOME_SOURCE_ASSETS, "", false, rendererSamples});
    renderer.draw(wave.game.engine(), kWidth, kHeight);
    glFinish();
    for (auto _ : state) {
        wave.game.engine().frame(1.0 / 60);
        renderer.draw(wave.game.engine(), kWidth, kHeight);
        glFinish();
    }
    report(state, renderer, wave);
}

void BM_GameFrame(benchmark::State& state) { gameFrame(state, int(state.range(1)), 0); }

// One sample a pixel on screen, edges smoothed further in the renderer's own picture of four,
// which is then copied out: what asking the renderer for samples costs.
void BM_CopiedOutFrame(benchmark::State& state) { gameFrame(state, 1, 4); }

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

// Arguments: the wave size, and the samples per pixel of the target.
void waves(benchmark::internal::Benchmark* b) {
    b->ArgNames({"wave", "samples"});
    for (int samples : {1, 4})
        for (int wave : {3, 40, 120, 400}) b->Args({wave, samples});
    framesTimedByProcess(b);
}
// The settled begin screen (only the water moves), two game frames per drawn one, as the desktop
// window draws it (one sample per pixel)
// and, with `dense`, as a phone's browser at two device pixels a CSS pixel does (twice the
// pixels each way, no smoothing, the water drawn small).
void BM_StillScreen(benchmark::State& state) {
    if (!context()) return state.SkipWithError("no OpenGL ES 3 context");
    bool dense = state.range(0) != 0;
    pd::DriverOptions options;
    options.width = dense ? 2 * kWidth : kWidth;
    options.height = dense ? 2 * kHeight : kHeight;
    pd::GameDriver game{options};
    game.wait(3);
    pd::render::RenderTarget target(options.width, options.height, 1);
    pd::render::GlRenderer renderer({POPDOME_SOURCE_ASSETS, "", false, 0, dense ? 2 : 1});
    renderer.draw(game.engine(), options.width, options.height);
    glFinish();
    for (auto _ : state) {
        game.frames(2);
        renderer.draw(game.engine(), options.width, options.height);
        glFinish();
    }
    state.counters["drawCalls"] = renderer.lastFrame().drawCalls;
}
BENCHMARK(BM_StillScreen)->ArgName("dense")->Arg(0)->Arg(1)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_GameFrame)->Apply(waves)->Iterations(kFramesInPlay);
BENCHMARK(BM_CopiedOutFrame)->Apply(framesOfBigWavesInPlay);
BENCHMARK(BM_DrawOnly)->Apply(waves)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
