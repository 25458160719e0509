#pragma once
// A small deterministic generator for the nav benchmarks, so that every run measures the same
// level.
#include <cstdint>

namespace navbench {

struct Lcg {
    std::uint32_t state;
    float Next() { // [0, 1)
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.f;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

} // namespace navbench
