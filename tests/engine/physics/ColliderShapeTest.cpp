/*
 * Checks the geometry of collider shapes alone, with no engine, scene or game object. A ShapeSpec
 * in local units goes through ColliderShape::Make with a scale, position and rotation, and the
 * world-space shape that comes out is asked for ray hits, bounds and overlaps. The expected
 * numbers are worked out by hand from the sizes the small builders set, so changing a builder's
 * size shifts the expectations of the rows that use it. Ray and overlap checks are tables whose
 * row names are printed on failure.
 */
#include "engine/physics/ColliderShape.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Fills in the sizes for every kind at once, and each kind uses its own. The box reaches 1 from
// its centre on each axis and the sphere has radius 1. The capsule is 4 high with radius 1, so its
// inner segment runs from y = -1 to 1 and its caps end at y = -2 and 2.
ColliderShape Shape(ShapeSpec::Kind kind, Vector3 pos = {}, Quaternion rot = Identity()) {
    ShapeSpec s;
    s.kind = kind;
    s.size = {2.f, 2.f, 2.f};
    s.radius = 1.f;
    s.height = 4.f;
    return ColliderShape::Make(s, Vec3::one, pos, rot);
}

// One row of the ray table. The distance and normal are compared only when hits is true, so rows
// that miss fill them with zeros.
struct RayCase {
    const char* what;
    ColliderShape shape;
    Vector3 origin, dir;
    float maxDistance;
    bool hits;
    float distance;
    Vector3 normal;
};

} // namespace

TEST(ColliderShape, RaycastEntersAtTheSurface) {
    using K = ShapeSpec::Kind;
    const Vector3 x = Vec3::right, y = Vec3::up;
    // Hits are measured to the entry surface: from x = -5 to the box face at x = -1 is 4, which
    // still counts with a limit of 4 but not with 3.99. A ray that starts inside a shape misses
    // it. The box turned 45 degrees has its corner at x = -sqrt(2); at z = 0.2 the surface lies
    // 0.2 further in, which gives 5 - sqrt(2) + 0.2. The capsule's lower cap ends at y = -2, so
    // from y = -3.5 the distance is 1.5.
    const RayCase cases[] = {
        {"box face", Shape(K::Box), {-5, 0, 0}, x, 10, true, 4.f, -x},
        {"box at the limit", Shape(K::Box), {-5, 0, 0}, x, 4.f, true, 4.f, -x},
        {"box beyond the limit", Shape(K::Box), {-5, 0, 0}, x, 3.99f, false, 0, {}},
        {"box from inside", Shape(K::Box), {0, 0, 0}, x, 10, false, 0, {}},
        {"box behind", Shape(K::Box), {5, 0, 0}, x, 10, false, 0, {}},
        {"box missed", Shape(K::Box), {-5, 1.01f, 0}, x, 10, false, 0, {}},
        {"box turned 45 degrees",
         Shape(K::Box, {}, Euler(0, 45, 0)),
         {-5, 0, 0.2f},
         x,
         10,
         true,
         5.2f - std::sqrt(2.f),
         Normalize(Vector3{-1, 0, 1})},
        {"box moved", Shape(K::Box, {0, 10, 0}), {0, 0, 0}, y, 20, true, 9.f, -y},
        {"sphere",
         Shape(K::Sphere, {0, 0, 3}),
         {0, 0, -2},
         Vec3::forward,
         10,
         true,
         4.f,
         Vec3::back},
        {"sphere from inside", Shape(K::Sphere), {0.5f, 0, 0}, x, 10, false, 0, {}},
        {"capsule side", Shape(K::Capsule), {-5, 0.5f, 0}, x, 10, true, 4.f, -x},
        {"capsule cap", Shape(K::Capsule), {0, 10, 0}, -y, 20, true, 8.f, y},
        {"capsule along its axis from below",
         Shape(K::Capsule),
         {0, -3.5f, 0},
         y,
         10,
         true,
         1.5f,
         -y},
        {"capsule missed", Shape(K::Capsule), {-5, 0, 1.01f}, x, 10, false, 0, {}},
        {"capsule from inside", Shape(K::Capsule), {0, 1.5f, 0}, x, 10, false, 0, {}},
    };
    for (const RayCase& c : cases) {
        float d = -1.f;
        Vector3 n{};
        EXPECT_EQ(c.shape.Raycast(c.origin, c.dir, c.maxDistance, d, n), c.hits) << c.what;
        if (!c.hits) continue;
        EXPECT_NEAR(d, c.distance, 1e-4f) << c.what;
        // The length of the difference covers all three components, so a normal that is flipped or
        // not of unit length fails too.
        EXPECT_NEAR(Distance(n, c.normal), 0.f, 1e-4f) << c.what;
    }
}

TEST(ColliderShape, ScaleRulesAndBounds) {
    ShapeSpec box;
    box.size = {1, 2, 3};
    // Half extents are size times absolute scale, halved: x is 1 * 2 / 2 = 1, y is 2 * 2 / 2 = 2
    // and z is 3 * 2 / 2 = 3. They stay in the box's own axes; only bounds() takes the rotation
    // into account.
    const ColliderShape b = ColliderShape::Make(box, {2, 2, -2}, {1, 0, 0}, Euler(0, 90, 0));
    EXPECT_EQ(b.halfExtents, (Vector3{1, 2, 3})); // negative scale counts by its size
    const Bounds bb = b.bounds();
    EXPECT_NEAR(bb.extents.x, 3.f, 1e-5f); // turned a quarter: x and z swap
    EXPECT_NEAR(bb.extents.z, 1.f, 1e-5f);
    EXPECT_EQ(bb.center, (Vector3{1, 0, 0}));

    ShapeSpec sphere;
    sphere.kind = ShapeSpec::Kind::Sphere;
    sphere.radius = 0.5f;
    // A sphere stays round under uneven scale by taking the largest axis: 0.5 * 3 = 1.5.
    EXPECT_FLOAT_EQ(ColliderShape::Make(sphere, {1, 3, 2}, {}, Identity()).radius, 1.5f);

    ShapeSpec capsule;
    capsule.kind = ShapeSpec::Kind::Capsule;
    capsule.radius = 0.5f;
    capsule.height = 2.f;
    capsule.direction = 2; // along z
    // The axis is z, so the height scales by 2 and the radius by the larger of 3 and 1. That gives
    // height 4 and radius 1.5, and (4 - 2 * 1.5) / 2 leaves a half segment of 0.5.
    const ColliderShape c = ColliderShape::Make(capsule, {3, 1, 2}, {}, Identity());
    EXPECT_FLOAT_EQ(c.radius, 1.5f);      // the larger cross axis
    EXPECT_FLOAT_EQ(c.halfSegment, 0.5f); // height 4 minus the caps, halved
    // Along z the bounds reach the half segment plus one cap, 0.5 + 1.5 = 2; across it they reach
    // just the radius.
    EXPECT_EQ(c.bounds().extents, (Vector3{1.5f, 1.5f, 2.f}));
}

TEST(ColliderShape, OverlapIsExactAtTheBoundary) {
    using K = ShapeSpec::Kind;
    auto sphere = [](Vector3 p, float r) {
        ShapeSpec s;
        s.kind = K::Sphere;
        s.radius = r;
        return ColliderShape::Make(s, Vec3::one, p, Identity());
    };
    // The kind is left at its default, which these tests take to be a box. The size is the full
    // edge length, so size 2 reaches 1 from the centre.
    auto box = [](Vector3 p, Vector3 size, Quaternion q = Identity()) {
        ShapeSpec s;
        s.size = size;
        return ColliderShape::Make(s, Vec3::one, p, q);
    };
    auto capsule = [](Vector3 p, Quaternion q) { // radius 0.5, segment 2 long along its y
        ShapeSpec s;
        s.kind = K::Capsule;
        s.radius = 0.5f;
        s.height = 3.f;
        return ColliderShape::Make(s, Vec3::one, p, q);
    };
    // The near-boundary rows lie 0.01 to one side of exact contact, so an error larger than that
    // in the shape arithmetic flips a result.
    const float e = 0.01f, r2 = std::sqrt(2.f);
    // Lying swings a capsule's y axis onto x. Turned points a vertical edge of a size 2 box along
    // x, where it reaches sqrt(2) instead of 1.
    const Quaternion lying = Euler(0, 0, 90), turned = Euler(0, 45, 0);
    struct Case {
        const char* what;
        ColliderShape a, b;
        bool overlap;
    };
    // The lying capsule at x = 2 has its segment from x = 1 to 3, so its end sits right above the
    // box edge at (1, 1), and at y = 1.5 + e the gap is 0.5 + e against a radius of 0.5. An
    // upright capsule at y = 2.5 has its lower segment end at 1.5, which puts the cap on the box
    // top at y = 1. Crossed capsules touch when their axes are 0.5 + 0.5 = 1 apart.
    const Case cases[] = {
        {"spheres touching", sphere({0, 0, 0}, 1), sphere({2 - e, 0, 0}, 1), true},
        {"spheres apart", sphere({0, 0, 0}, 1), sphere({2 + e, 0, 0}, 1), false},
        {"sphere at a box face", sphere({1.5f - e, 0, 0}, 1), box({0, 0, 0}, {1, 1, 1}), true},
        {"sphere off a box corner",
         // the corner (0.5, 0.5, 0.5) lies sqrt(3)/2 + 1 from the centre along the diagonal
         sphere(Vector3(0.5f + (1 + e) / std::sqrt(3.f)), 1), box({0, 0, 0}, {1, 1, 1}), false},
        {"sphere on a box corner", sphere(Vector3(0.5f + (1 - e) / std::sqrt(3.f)), 1),
         box({0, 0, 0}, {1, 1, 1}), true},
        {"boxes face to face", box({0, 0, 0}, {2, 2, 2}), box({2 - e, 0.5f, 0}, {2, 2, 2}), true},
        {"boxes apart", box({0, 0, 0}, {2, 2, 2}), box({2 + e, 0.5f, 0}, {2, 2, 2}), false},
        {"turned box corner in", box({0, 0, 0}, {2, 2, 2}),
         box({1 + r2 - e, 0, 0}, {2, 2, 2}, turned), true},
        {"turned box corner out", box({0, 0, 0}, {2, 2, 2}),
         box({1 + r2 + e, 0, 0}, {2, 2, 2}, turned), false},
        {"edge to edge out", box({0, 0, 0}, {2, 2, 2}, turned),
         box({r2 * 2 + e, 0, 0}, {2, 2, 2}, turned), false},
        {"capsule along a box face", capsule({1.5f - e, 0, 0}, Identity()),
         box({0, 0, 0}, {2, 2, 2}), true},
        {"capsule beside a box face", capsule({1.5f + e, 0, 0}, Identity()),
         box({0, 0, 0}, {2, 2, 2}), false},
        {"capsule end over a box", capsule({0, 2.5f - e, 0}, Identity()), box({0, 0, 0}, {2, 2, 2}),
         true},
        {"capsule end above a box", capsule({0, 2.5f + e, 0}, Identity()),
         box({0, 0, 0}, {2, 2, 2}), false},
        {"lying capsule past a box edge", capsule({2.f, 1.5f + e, 0}, lying),
         box({0, 0, 0}, {2, 2, 2}), false},
        {"lying capsule on a box", capsule({2.f, 1.5f - e, 0}, lying), box({0, 0, 0}, {2, 2, 2}),
         true},
        {"crossed capsules touching", capsule({0, 0, 0}, Identity()), capsule({0, 0, 1 - e}, lying),
         true},
        {"crossed capsules apart", capsule({0, 0, 0}, Identity()), capsule({0, 0, 1 + e}, lying),
         false},
        {"sphere inside a box", sphere({0, 0, 0}, 0.1f), box({0, 0, 0}, {4, 4, 4}), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Overlaps(c.b), c.overlap) << c.what;
        // Overlap has to be symmetric, so each pair is also asked the other way round, which
        // covers both orders of the mixed kinds.
        EXPECT_EQ(c.b.Overlaps(c.a), c.overlap) << c.what << " (swapped)";
    }
}
