#pragma once
// What the render benchmarks and their floor draw: the real game in play with a big wave, on an
// offscreen GL context.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bubbles/zel_bubble_helper.h"
#include "headless/driver.h"
#include "gl/offscreen.h"
#include "house_ads/house_ads.h"
#include "state/keys.h"

namespace pd::bench {

constexpr int kWidth = 390, kHeight = 844;

inline render::OffscreenContext* context() {
    static std::unique_ptr<render::OffscreenContext> c = [] {
        std::string error;
        auto made = render::OffscreenContext::create(error);
        if (!made) std::fprintf(stderr, "no offscreen GL: %s\n", error.c_str());
        return made;
    }();
    return c.get();
}

// A game in play whose current wave has `size` bubbles, spawned as the game spawns a wave.
struct BigWave {
    GameDriver game{{}};
    int bubbles = 0;

    explicit BigWave(int size) {
        game.wait(3);
        game.press("btStart");
        game.wait(1);
        game.press("btPanel");
        game.wait(0.5);
        ZelBubbleHelper* spawner = nullptr;
        for (GameObject* o : game.engine().scene().all())
            if (auto* b = o->get<ZelBubbleHelper>()) spawner = b;
        if (!spawner) return;
        game.prefs().setInt(keys::bubbles_are_present, size);
        spawner->addBubble(size);
        game.frames(2);
        for (GameObject* o : game.engine().scene().all())
            if (o->name().find("(Bubs)") != std::string::npos && o->get<Renderer>()) ++bubbles;
        // The house ads' pictures are drawn on the frames of a game's first seconds, long before
        // a big wave: they are whole here, each call finishing one.
        if (auto* house = dynamic_cast<HouseAdService*>(&game.engine().ads()))
            for (const HouseCreative& c : house->creatives())
                if (c.drawn) house->spareTime(60);
    }
};

// Each game frame steps the game's clock, and the run's timer ends the wave some 16 s in: a
// benchmark that steps the game draws this many frames, the wave's first ten seconds, however
// fast the machine, so that every run times the same frames and none of the game over.
constexpr int kFramesInPlay = 600;

// Mesa's software renderer draws on worker threads, so the process CPU time is the honest figure.
inline void framesTimedByProcess(benchmark::internal::Benchmark* b) {
    b->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
}

// The frame benchmarks of waves of 120 and 400 that draw one moment of the wave again and again.
inline void frameOfBigWaves(benchmark::internal::Benchmark* b) {
    b->ArgName("wave")->Arg(120)->Arg(400);
    framesTimedByProcess(b);
    b->MinTime(1.0);
}

// Those that step the game between frames.
inline void framesOfBigWavesInPlay(benchmark::internal::Benchmark* b) {
    b->ArgName("wave")->Arg(120)->Arg(400);
    framesTimedByProcess(b);
    b->Iterations(kFramesInPlay);
}

}  // namespace pd::bench
