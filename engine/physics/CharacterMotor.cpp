#include "engine/physics/CharacterMotor.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kTiny = 1e-6f;
constexpr float kCeiling = -0.7f; // normals pointing down more than this are ceilings
} // namespace

CharacterMotor::Result CharacterMotor::Move(Space& space, const Settings& st, const Vector3& start,
                                            const Vector3& motion, bool wasGrounded) {
    Result r;
    Vector3 pos = space.Depenetrate(start);
    const float feet = pos.y - st.halfHeight;
    const float cosSlope = std::cos(Clamp(st.slopeLimit, 0.f, 90.f) * kDeg2Rad);
    const Vector3 horizontal{motion.x, 0.f, motion.z};
    const float rise = std::max(motion.y, 0.f), fall = std::max(-motion.y, 0.f);
    const bool walking = Magnitude(horizontal) > kTiny;
    const float stepUp = wasGrounded && walking ? std::max(st.stepOffset, 0.f) : 0.f;

    // 1. Up: the upward motion plus the step offset.
    float risen = 0.f;
    if (rise + stepUp > 0.f) {
        const Hit h = space.Sweep(pos, Vec3::up, rise + stepUp);
        risen = h.hit ? std::max(h.distance - st.gap, 0.f) : rise + stepUp;
        pos.y += risen;
        if (h.hit && risen < rise) r.flags |= kAbove;
    }
    const float stepped = std::max(risen - rise, 0.f);

    // 2. Across: slide along what blocks the way.
    if (walking) {
        const Vector3 wish = Normalize(horizontal);
        Vector3 left = horizontal;
        for (int i = 0; i < 4; ++i) {
            const float len = Magnitude(left);
            if (len <= kTiny) break;
            const Vector3 dir = left / len;
            const Hit h = space.Sweep(pos, dir, len);
            if (!h.hit) {
                pos += left;
                break;
            }
            const float moved = std::max(h.distance - st.gap, 0.f);
            pos += dir * moved;
            left = dir * (len - moved);
            const Vector3 n = h.normal;
            if (n.y >= cosSlope || n.y <= kCeiling) {
                // A walkable slope is climbed, a sloping ceiling pushes down.
                if (n.y <= kCeiling) r.flags |= kAbove;
                left -= n * Dot(left, n);
            } else {
                r.flags |= kSides;
                const Vector3 flat = Normalize(Vector3{n.x, 0.f, n.z});
                if (flat == Vec3::zero) break;
                left -= flat * Dot(left, flat);
            }
            if (Dot(left, wish) <= kTiny) break; // would turn back: stop here
        }
    }

    // 3. Down: undo the step, apply the fall, and feel for the ground just below.
    const float probe = motion.y <= 0.f ? st.gap * 2.f : 0.f;
    const float drop = stepped + fall;
    if (drop + probe > 0.f) {
        const Hit h = space.Sweep(pos, Vec3::down, drop + probe);
        if (!h.hit) {
            pos.y -= drop;
        } else {
            const float moved = std::min(std::max(h.distance - st.gap, 0.f), drop + probe);
            pos.y -= moved;
            // Resting on an edge counts as standing when the flat beyond it is walkable and no
            // higher than a step.
            const bool onEdge = h.ground != Vec3::zero && h.ground.y >= cosSlope &&
                                h.point.y <= feet + std::max(st.stepOffset, 0.f) + st.gap;
            if (h.normal.y >= cosSlope || onEdge) {
                r.flags |= kBelow;
            } else {
                // Too steep to stand on: slide the rest of the fall along it.
                r.flags |= kSides;
                Vector3 slide = Vec3::down * std::max(drop - moved, 0.f);
                slide -= h.normal * Dot(slide, h.normal);
                const float len = Magnitude(slide);
                if (len > kTiny) {
                    const Hit s = space.Sweep(pos, slide / len, len);
                    pos += slide / len * (s.hit ? std::max(s.distance - st.gap, 0.f) : len);
                }
            }
        }
    }
    r.position = pos;
    return r;
}

} // namespace engine
