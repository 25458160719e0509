/*
 * Holds the generator and the helpers that shape its output into ranges and points. The helpers
 * all draw from the current engine's single state, so adding or removing one draw shifts every
 * later result for the same seed.
 */
#include "engine/core/Random.h"

#include <cmath>
#include "engine/core/Engine.h"

namespace engine {

static uint32_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((z ^ (z >> 31)) >> 16);
}

void RandomState::Seed(uint32_t seed) {
    uint64_t x = seed;
    for (auto& s : s_)
        s = SplitMix(x);
    // An all-zero state would only ever produce zeros.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t RandomState::Next() {
    auto rotl = [](uint32_t v, int k) { return (v << k) | (v >> (32 - k)); };
    const uint32_t result = rotl(s_[1] * 5, 7) * 9;
    // Saved before s_[1] changes below; the update needs the old value.
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

float RandomState::Unit01Inclusive() {
    // A float holds 24 bits exactly, so the draw is cut to 24. Dividing by the largest such value
    // makes 1 reachable; dividing by 2^24 below does not.
    return float(Next() >> 8) / float((1u << 24) - 1);
}
float RandomState::Unit01Exclusive() {
    return float(Next() >> 8) / float(1u << 24);
}

static RandomState& R() {
    return Engine::Current().random();
}

void Random::InitState(uint32_t seed) {
    R().Seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    // Scales the draw instead of taking a remainder: for Range(0, 10), a draw of 2^31 gives 2^31 *
    // 10 / 2^32 = 5.
    return int(int64_t(minInclusive) + int64_t((uint64_t(R().Next()) * span) >> 32));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * R().Unit01Inclusive();
}

float Random::value() {
    return R().Unit01Inclusive();
}

// Retries points of the cube that fall outside the sphere, so the number of draws varies.
Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 v{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (v.x * v.x + v.y * v.y + v.z * v.z <= 1.f) return v;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 v{Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (v.x * v.x + v.y * v.y <= 1.f) return v;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 v = insideUnitSphere();
        float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        // Rejects points too near the centre, where dividing by the length would be unstable or
        // divide by zero.
        if (len > 1e-4f) return v / len;
    }
}

} // namespace engine
