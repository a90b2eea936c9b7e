/*
 * Replaces the global operator new and delete of the whole program, so that each request through
 * these forms adds one to a shared counter that is never lowered. The cost of a stretch of code is
 * therefore the difference between two readings.
 */
#include "allocation_count.h"

#include <cstdlib>
#include <new>

namespace {
uint64_t allocations = 0;  // the benchmarks run on one thread

void* counted(std::size_t size) noexcept {
    ++allocations;
    // malloc(0) may return null, which orThrow would report as memory running out.
    return std::malloc(size ? size : 1);
}

void* orThrow(void* p) {
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

uint64_t pd::bench::allocationCount() { return allocations; }

void* operator new(std::size_t size) { return orThrow(counted(size)); }
void* operator new[](std::size_t size) { return orThrow(counted(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
