#pragma once
// Counts every heap allocation of the program: AllocationCount.cpp replaces the global operator
// new for the benchmark program it is linked into.
#include <cstdint>

namespace benchalloc {
// Allocations made through operator new so far.
uint64_t AllocationCount();
} // namespace benchalloc
