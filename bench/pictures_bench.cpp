#include <benchmark/benchmark.h>

#include "platform/pictures/drawn_picture.h"

namespace pd {
namespace {

// A house ad's creative drawn whole, as the game draws it on its idle frames.
void DrawnCreative(benchmark::State& state, const char* name) {
    for (auto _ : state) {
        auto picture = DrawnPicture::named(name);
        benchmark::DoNotOptimize(picture->picture().rgba.data());
    }
    state.SetLabel(name);
}
BENCHMARK_CAPTURE(DrawnCreative, day, "day")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawnCreative, night, "night")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawnCreative, wreath, "wreath")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pd
