#pragma once
// Counters kept in the store are 32-bit, and a damaged store may hold any value in them:
// counting on from the largest one stays there, and the difference of two never overflows.
#include <cstdint>
#include <limits>

namespace pd::counter {

inline int32_t plusOne(int32_t n) { return n == std::numeric_limits<int32_t>::max() ? n : n + 1; }
inline int64_t difference(int32_t a, int32_t b) { return int64_t{a} - b; }

}  // namespace pd::counter
