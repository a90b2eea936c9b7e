#include "platform/core/random.h"

namespace pd {

float Random::range(float a, float b) {
    // 24 random bits over 2^24 - 1 steps, so 0 and 1 are both reachable.
    constexpr uint32_t kSteps = (1u << 24) - 1;
    float u = static_cast<float>(gen_() & kSteps) / static_cast<float>(kSteps);
    return a + (b - a) * u;
}

int Random::rangeInt(int a, int b) {
    if (b < a) return a;
    std::uniform_int_distribution<int> d(a, b);
    return d(gen_);
}

}  // namespace pd
