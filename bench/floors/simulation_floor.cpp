// The least work a frame of the bubble field can be: the same number of bubbles drifting toward
// their targets and growing, then one sort and sweep along x against the fly's body. No engine,
// no scene, no behaviours: plain arrays. The game's headless frame is measured against this.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

namespace {

struct Field {
    std::vector<float> x, y, z, tx, ty, tz, speed, scale;
    std::vector<int> order;  // by the low x of each bubble's bounds, kept from step to step
    float flyX = 40, flyY = 0.8f, flyZ = 0, flyRadius = 0.5f;
    double accumulator = 0;
    int touching = 0, frames = 0;

    explicit Field(int n) {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> across(-30, 30), speedOf(0, 0.005f);
        for (int i = 0; i < n; ++i) {
            x.push_back(across(rng));
            y.push_back(0);
            z.push_back(across(rng));
            tx.push_back(across(rng));
            ty.push_back(0);
            tz.push_back(across(rng));
            speed.push_back(speedOf(rng));
            scale.push_back(1);
        }
        order.resize(size_t(n));
        std::iota(order.begin(), order.end(), 0);
    }

    float lowX(int i) const { return x[size_t(i)] - 0.5f * scale[size_t(i)]; }

    void step(float dt, float growth) {
        size_t n = x.size();
        for (size_t i = 0; i < n; ++i) {
            float dx = tx[i] - x[i], dy = ty[i] - y[i], dz = tz[i] - z[i];
            float d = std::sqrt(dx * dx + dy * dy + dz * dz);
            float k = d <= speed[i] || d == 0 ? 1 : speed[i] / d;
            x[i] += dx * k;
            y[i] += dy * k;
            z[i] += dz * k;
            scale[i] += dt * growth;
        }
        for (size_t i = 1; i < n; ++i) {
            int e = order[i];
            size_t j = i;
            for (; j > 0 && lowX(order[j - 1]) > lowX(e); --j) order[j] = order[j - 1];
            order[j] = e;
        }
        touching = 0;
        for (int i : order) {
            float r = 0.5f * scale[size_t(i)];
            if (x[size_t(i)] - r > flyX + flyRadius) break;
            float dx = x[size_t(i)] - flyX, dy = y[size_t(i)] - flyY, dz = z[size_t(i)] - flyZ;
            float reach = r + flyRadius;
            if (dx * dx + dy * dy + dz * dz < reach * reach) ++touching;
        }
    }

    // A frame of 1/60 s: the fixed steps of 0.02 s that fall due in it, as the engine runs them.
    void frame() {
        // Growth has no end: start the sizes afresh now and then so the figure stays that of a wave
        // in its first minute, as the game's own benchmark holds it.
        if (++frames % 3600 == 0) std::fill(scale.begin(), scale.end(), 1.f);
        accumulator += 1.0 / 60;
        while (accumulator + 1e-9 >= 0.02) {
            accumulator -= 0.02;
            step(0.02f, 1.f / float(x.size() + 1) + 1);
        }
    }
};

void FloorFrame(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        field.frame();
        benchmark::DoNotOptimize(field.touching);
    }
}
BENCHMARK(FloorFrame)->Arg(3)->Arg(36)->Arg(120)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
