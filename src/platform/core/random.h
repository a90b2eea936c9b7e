#pragma once
#include <cstdint>
#include <random>

namespace pd {

// The one seedable generator of the game. Both ends of every range can come up.
class Random {
public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void seed(uint64_t s) { gen_.seed(s); }
    float range(float a, float b);
    int rangeInt(int a, int b);

private:
    std::mt19937_64 gen_;
};

}  // namespace pd
