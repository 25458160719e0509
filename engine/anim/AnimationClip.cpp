/*
 * Interpolates keyframe curves and derives a clip's length from its latest key. Both rely on keys
 * being in time order, which AddCurve sets up.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

Vector3 TransformCurve::Evaluate(float time) const {
    if (keys.empty()) return Vector3(0.f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Time lies strictly between the end keys here, so both neighbours exist. With keys at 0 and 2
    // seconds, time 0.5 gives f = 0.25.
    auto hi = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe3& k) { return t < k.time; });
    auto lo = hi - 1;
    const float span = hi->time - lo->time;
    const float f = span > 0.f ? (time - lo->time) / span : 1.f;
    return LerpUnclamped(lo->value, hi->value, f);
}

TransformCurve& AnimationClip::AddCurve(std::string path, AnimatedProperty property,
                                        std::vector<Keyframe3> keys) {
    // Stable, so keys that share a time keep their given order.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe3& a, const Keyframe3& b) { return a.time < b.time; });
    curves.push_back({std::move(path), property, std::move(keys)});
    return curves.back();
}

float AnimationClip::length() const {
    float len = 0.f;
    for (const TransformCurve& c : curves)
        if (!c.keys.empty()) len = std::max(len, c.keys.back().time);
    return len;
}

} // namespace engine
