#pragma once
// Bounds: an axis-aligned box in world space (a collider's bounds()).
#include "engine/math/Math.h"

namespace engine {

struct Bounds {
    Vector3 center{0.f, 0.f, 0.f};
    Vector3 extents{0.f, 0.f, 0.f}; // half the size

    Vector3 size() const { return extents * 2.f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    bool Contains(const Vector3& p) const {
        const Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z &&
               p.z <= hi.z;
    }
    bool Intersects(const Bounds& o) const {
        const Vector3 d = glm::abs(center - o.center), e = extents + o.extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
};

} // namespace engine
