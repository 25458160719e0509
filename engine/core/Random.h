#pragma once
// Seeded randomness of the current engine (EngineOptions::seed). All game randomness goes here.
#include <cstdint>
#include "engine/math/Math.h"

namespace engine {

class Random {
public:
    static void InitState(uint32_t seed);
    static int Range(int minInclusive, int maxExclusive); // min when max <= min
    static float Range(float minInclusive, float maxInclusive);
    static float value(); // [0, 1]
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();
};

// The generator itself (xoshiro128**), one per engine.
class RandomState {
public:
    explicit RandomState(uint32_t seed = 0) { Seed(seed); }
    void Seed(uint32_t seed);
    uint32_t Next();
    float Unit01Inclusive(); // [0, 1]
    float Unit01Exclusive(); // [0, 1)

private:
    uint32_t s_[4];
};

} // namespace engine
