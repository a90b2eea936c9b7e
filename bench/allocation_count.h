#pragma once
// The heap allocations this benchmark program made so far: it counts every operator new.
#include <cstdint>

namespace pd::bench {
uint64_t allocationCount();
}
