/*
 * Holds the exact geometry behind ray casts, overlap tests and bounds. Make turns a local
 * description into a scaled shape, and the other methods work on that result. Spheres and capsules
 * are treated as a core segment with a radius, a sphere's segment being a single point, so overlap
 * tests involving them reduce to a segment distance compared with radii. Boxes are handled in
 * their own frame, or by separating axes against another box. Distances stay squared where
 * possible to avoid square roots.
 */
#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Lower bound on half extents and radii, so a zero size or scale cannot give a flat shape or a
// division by a zero radius.
constexpr float kMinSize = 1e-4f;

Vector3 AxisVector(int axis) {
    Vector3 v{0.f, 0.f, 0.f};
    v[axis] = 1.f;
    return v;
}

// Entry of a ray into a sphere; false when it starts inside or misses.
bool RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r, float& t) {
    // Solves the quadratic for a unit direction, hence no leading coefficient. From 5 units in
    // front of a radius 1 sphere: cc = 24, b = -5, disc = 1, t = 4. A sphere behind the origin
    // gives a negative t and is refused.
    const Vector3 oc = o - c;
    const float cc = Dot(oc, oc) - r * r;
    if (cc < 0.f) return false;
    const float b = Dot(oc, d);
    const float disc = b * b - cc;
    if (disc < 0.f) return false;
    t = -b - std::sqrt(disc);
    return t >= 0.f;
}

float SegmentDistanceSq(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 ab = b - a;
    const float len = Dot(ab, ab);
    // Projects p onto the segment and clamps to its ends; a zero-length segment uses a, avoiding a
    // division by zero.
    const float s = len > 0.f ? Clamp(Dot(p - a, ab) / len, 0.f, 1.f) : 0.f;
    const Vector3 q = a + ab * s;
    return Dot(p - q, p - q);
}
// Squared distance between segments p1-q1 and p2-q2 (either may be a point).
float SegmentSegmentDistanceSq(const Vector3& p1, const Vector3& q1, const Vector3& p2,
                               const Vector3& q2) {
    const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
    float s = 0.f, t = 0.f;
    if (a <= 1e-12f && e <= 1e-12f) {
        // both points
    } else if (a <= 1e-12f) {
        t = Clamp(f / e, 0.f, 1.f);
    } else {
        const float c = Dot(d1, r);
        if (e <= 1e-12f) {
            s = Clamp(-c / a, 0.f, 1.f);
        } else {
            const float b = Dot(d1, d2), denom = a * e - b * b;
            // Nearest point on the first segment to the second one's infinite line. Parallel
            // segments have no single answer, so s starts at 0 and t is fitted to it.
            s = denom > 1e-12f ? Clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
            t = (b * s + f) / e;
            // When t falls off the second segment, it is pinned to that end and s is solved again
            // for it; keeping the old s would overstate the distance.
            if (t < 0.f) {
                t = 0.f;
                s = Clamp(-c / a, 0.f, 1.f);
            } else if (t > 1.f) {
                t = 1.f;
                s = Clamp((b - c) / a, 0.f, 1.f);
            }
        }
    }
    const Vector3 gap = (p1 + d1 * s) - (p2 + d2 * t);
    return Dot(gap, gap);
}

float PointBoxDistanceSq(const Vector3& p, const Vector3& h) {
    float d = 0.f;
    for (int i = 0; i < 3; ++i) {
        const float out = std::max(std::abs(p[i]) - h[i], 0.f);
        d += out * out;
    }
    return d;
}

// Squared distance between segment a-b and the box of half extents h at the origin. Along the
// segment the distance is a convex piecewise quadratic, with pieces bounded where the segment
// crosses the box's face planes: minimise each piece exactly.
float SegmentBoxDistanceSq(const Vector3& a, const Vector3& b, const Vector3& h) {
    const Vector3 d = b - a;
    // The piece boundaries in increasing order: both ends and at most six plane crossings, each
    // inserted in place as it is found.
    float ts[8] = {0.f, 1.f};
    int n = 2;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) continue;
        for (float bound : {-h[i], h[i]}) {
            const float t = (bound - a[i]) / d[i];
            // Crossings at or beyond the ends add no piece. Two ends plus two planes on three axes
            // fill at most the 8 slots.
            if (!(t > 0.f && t < 1.f)) continue;
            int at = n++;
            for (; ts[at - 1] > t; --at)
                ts[at] = ts[at - 1]; // stops at ts[0] == 0 < t
            ts[at] = t;
        }
    }
    float best = PointBoxDistanceSq(a, h);
    for (int k = 0; k + 1 < n; ++k) {
        const float t0 = ts[k], t1 = ts[k + 1], tm = 0.5f * (t0 + t1);
        // No face plane is crossed inside a piece, so its midpoint tells which side of the box
        // each axis is on for the whole piece.
        const Vector3 pm = a + d * tm;
        float qa = 0.f, qb = 0.f; // f(t) = qa t^2 + qb t + const on this piece
        for (int i = 0; i < 3; ++i) {
            if (std::abs(pm[i]) <= h[i]) continue;
            const float off = a[i] - (pm[i] > 0.f ? h[i] : -h[i]);
            qa += d[i] * d[i];
            qb += 2.f * d[i] * off;
        }
        // Vertex of the parabola, kept within the piece. For a segment from (-2,2,0) to (2,2,0)
        // and half extents of 1, the first piece ends at 0.25, with qa = 16 and qb = -8, so t =
        // 0.25 and the squared distance is 1. With qa at 0 the distance is constant and either end
        // serves.
        const float t = qa > 0.f ? Clamp(-qb / (2.f * qa), t0, t1) : t0;
        best =
            std::min({best, PointBoxDistanceSq(a + d * t, h), PointBoxDistanceSq(a + d * t1, h)});
    }
    return best;
}

// Separating axes between two boxes (15 candidates); touching counts as overlapping.
bool BoxesOverlap(const ColliderShape& a, const ColliderShape& b) {
    const glm::mat3 ra = glm::mat3_cast(a.rotation), rb = glm::mat3_cast(b.rotation);
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Columns of a glm matrix are the box's axes, so r[i][j] is the cosine between axis i
            // of a and axis j of b.
            r[i][j] = Dot(ra[i], rb[j]);
            absR[i][j] = std::abs(r[i][j]) + 1e-6f; // parallel edges make near-zero axes
        }
    const Vector3 dw = b.position - a.position;
    const Vector3 t{Dot(dw, ra[0]), Dot(dw, ra[1]), Dot(dw, ra[2])};
    const Vector3& ha = a.halfExtents;
    const Vector3& hb = b.halfExtents;
    // Face axes of a: the boxes are apart if the centre distance along one exceeds both projected
    // half sizes. The strict comparison lets touching boxes count.
    for (int i = 0; i < 3; ++i) {
        const float rbSum = hb.x * absR[i][0] + hb.y * absR[i][1] + hb.z * absR[i][2];
        if (std::abs(t[i]) > ha[i] + rbSum) return false;
    }
    // The same test on the face axes of b, with the offset re-expressed from a's frame.
    for (int j = 0; j < 3; ++j) {
        const float raSum = ha.x * absR[0][j] + ha.y * absR[1][j] + ha.z * absR[2][j];
        const float tj = t.x * r[0][j] + t.y * r[1][j] + t.z * r[2][j];
        if (std::abs(tj) > raSum + hb[j]) return false;
    }
    // Cross products of one edge from each box, which catch boxes separated only edge to edge. For
    // parallel edges the axis vanishes and both sides are near zero; the small term in absR keeps
    // rounding from reporting a gap.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float raSum = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
            const float rbSum = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            const float tij = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(tij) > raSum + rbSum) return false;
        }
    }
    return true;
}

// The core segment of a sphere (a point) or a capsule.
void CoreSegment(const ColliderShape& s, Vector3& a, Vector3& b) {
    if (s.kind == ShapeSpec::Kind::Sphere) {
        a = b = s.position;
        return;
    }
    const Vector3 ax = s.rotation * AxisVector(s.axis) * s.halfSegment;
    a = s.position - ax;
    b = s.position + ax;
}

} // namespace

ColliderShape ColliderShape::Make(const ShapeSpec& shape, const Vector3& scale,
                                  const Vector3& position, const Quaternion& rotation) {
    // Mirrored objects have negative scale; only its magnitude affects sizes.
    const Vector3 s = glm::abs(scale);
    ColliderShape out;
    out.kind = shape.kind;
    out.position = position;
    out.rotation = rotation;
    switch (shape.kind) {
    case Kind::Box:
        out.halfExtents = glm::max(glm::abs(shape.size) * s * 0.5f, Vector3(kMinSize));
        break;
    case Kind::Sphere:
        out.radius = std::max(std::abs(shape.radius) * std::max({s.x, s.y, s.z}), kMinSize);
        break;
    case Kind::Capsule: {
        const int axis = std::clamp(shape.direction, 0, 2);
        // Example with radius 0.5, height 2, axis Y and scale (1,2,3): cross is 3, the radius 1.5,
        // and halfSegment 2 - 1.5 = 0.5. A capsule shorter than its two caps gets halfSegment 0
        // and acts as a sphere.
        const float cross = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        out.axis = axis;
        out.radius = std::max(std::abs(shape.radius) * cross, kMinSize);
        out.halfSegment = std::max(std::abs(shape.height) * s[axis] * 0.5f - out.radius, 0.f);
        break;
    }
    }
    return out;
}

bool ColliderShape::Raycast(const Vector3& origin, const Vector3& dir, float maxDistance,
                            float& distance, Vector3& normal) const {
    float t = kInfinity;
    switch (kind) {
    case Kind::Box: {
        const Quaternion inv = Inverse(rotation);
        // In the box's frame the faces are axis-aligned. Rotation keeps lengths, so t is still a
        // world distance.
        const Vector3 o = inv * (origin - position), d = inv * dir;
        float tmin = -kInfinity, tmax = kInfinity;
        int enterAxis = -1;
        for (int i = 0; i < 3; ++i) {
            const float h = halfExtents[i];
            // A ray parallel to this pair of faces either runs between them, setting no limit, or
            // misses outright.
            if (std::abs(d[i]) < 1e-12f) {
                if (o[i] < -h || o[i] > h) return false;
                continue;
            }
            const float inv_d = 1.f / d[i];
            float t1 = (-h - o[i]) * inv_d, t2 = (h - o[i]) * inv_d;
            if (t1 > t2) std::swap(t1, t2);
            // The ray is inside the box once it has entered all three slabs, so the latest entry
            // counts and its axis gives the face hit. From x = -5 towards +X with half extents 1,
            // t1 = 4 and the normal is -X.
            if (t1 > tmin) {
                tmin = t1;
                enterAxis = i;
            }
            tmax = std::min(tmax, t2);
            if (tmin > tmax) return false;
        }
        if (enterAxis < 0 || tmin < 0.f) return false; // starts inside, or the box is behind
        t = tmin;
        Vector3 n{0.f, 0.f, 0.f};
        n[enterAxis] = d[enterAxis] > 0.f ? -1.f : 1.f;
        normal = rotation * n;
        break;
    }
    case Kind::Sphere:
        if (!RaySphere(origin, dir, position, radius, t)) return false;
        normal = (origin + dir * t - position) / radius;
        break;
    case Kind::Capsule: {
        const Vector3 ax = rotation * AxisVector(axis);
        const Vector3 a = position - ax * halfSegment, b = position + ax * halfSegment;
        // Rejecting inside starts first matters: a ray starting in the middle could otherwise hit
        // a cap sphere from within the capsule.
        if (SegmentDistanceSq(origin, a, b) < radius * radius) return false;
        // The capsule is the union of its side and its two cap spheres, all convex, so the
        // earliest entry over the parts is the entry into the whole.
        const Vector3 ba = b - a, oa = origin - a;
        const float baba = Dot(ba, ba), bard = Dot(ba, dir), baoa = Dot(ba, oa);
        const float qa = baba - bard * bard;
        // A ray along the axis cannot enter through the side, and a zero-length core has none; the
        // caps alone decide both cases.
        if (baba > 0.f && qa > 1e-9f * baba) {
            const float qb = baba * Dot(dir, oa) - baoa * bard;
            const float qc = baba * Dot(oa, oa) - baoa * baoa - radius * radius * baba;
            const float h = qb * qb - qa * qc;
            if (h >= 0.f) {
                const float ts = (-qb - std::sqrt(h)) / qa;
                // Position along the core scaled by baba, so 0 to baba spans the segment; outside
                // that range the infinite cylinder was hit beyond the caps.
                const float y = baoa + ts * bard;
                if (ts >= 0.f && y >= 0.f && y <= baba) {
                    t = ts;
                    normal = (oa + dir * ts - ba * (y / baba)) / radius;
                }
            }
        }
        for (const Vector3& c : {a, b}) {
            float tc;
            if (RaySphere(origin, dir, c, radius, tc) && tc < t) {
                t = tc;
                normal = (origin + dir * tc - c) / radius;
            }
        }
        if (t == kInfinity) return false;
        break;
    }
    }
    // Checked last, for all kinds. The normal may already have been written by then, so callers
    // should read the outputs only after a true return.
    if (t > maxDistance) return false;
    distance = t;
    normal = Normalize(normal);
    return true;
}

bool ColliderShape::Overlaps(const ColliderShape& o) const {
    if (kind == Kind::Box && o.kind == Kind::Box) return BoxesOverlap(*this, o);
    // Spheres and capsules are rounded segments.
    Vector3 a1, b1;
    if (kind != Kind::Box && o.kind != Kind::Box) {
        Vector3 a2, b2;
        CoreSegment(*this, a1, b1);
        CoreSegment(o, a2, b2);
        // Two rounded shapes touch when their cores are no further apart than the sum of their
        // radii.
        const float reach = radius + o.radius;
        return SegmentSegmentDistanceSq(a1, b1, a2, b2) <= reach * reach;
    }
    const ColliderShape& box = kind == Kind::Box ? *this : o;
    const ColliderShape& round = kind == Kind::Box ? o : *this;
    CoreSegment(round, a1, b1);
    // Moves the core into the box's frame, as SegmentBoxDistanceSq expects a box at the origin;
    // distances are unchanged.
    const Quaternion inv = Inverse(box.rotation);
    return SegmentBoxDistanceSq(inv * (a1 - box.position), inv * (b1 - box.position),
                                box.halfExtents) <= round.radius * round.radius;
}

Bounds ColliderShape::bounds() const {
    Bounds b;
    b.center = position;
    switch (kind) {
    case Kind::Box: {
        const glm::mat3 r = glm::mat3_cast(rotation);
        // Each world extent sums what the three box axes add to it. A cube of half extent 1 turned
        // 45 degrees about Y reaches about 1.41 in X and Z, and 1 in Y.
        for (int row = 0; row < 3; ++row)
            b.extents[row] = std::abs(r[0][row]) * halfExtents.x +
                             std::abs(r[1][row]) * halfExtents.y +
                             std::abs(r[2][row]) * halfExtents.z;
        break;
    }
    case Kind::Sphere:
        b.extents = Vector3(radius);
        break;
    case Kind::Capsule:
        // The core's reach along each world axis, widened by the radius of the caps.
        b.extents = glm::abs(rotation * AxisVector(axis)) * halfSegment + Vector3(radius);
        break;
    }
    return b;
}

} // namespace engine
