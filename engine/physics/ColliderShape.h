#pragma once
// ColliderShape: a collider's shape placed in the world with its sizes already scaled. Colliders
// build one for bounds(); the physics world builds them for exact ray casts.
#include <cstdint>
#include "engine/math/Math.h"
#include "engine/physics/Bounds.h"

namespace engine {

// What a collider describes in its own local units (before the object's scale).
struct ShapeSpec {
    enum class Kind : uint8_t { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vector3 center{0.f, 0.f, 0.f};
    Vector3 size{1.f, 1.f, 1.f}; // box
    float radius = 0.5f;         // sphere, capsule
    float height = 2.f;          // capsule, caps included
    int direction = 1;           // capsule axis: 0 X, 1 Y, 2 Z
    bool operator==(const ShapeSpec&) const = default;
};

struct ColliderShape {
    using Kind = ShapeSpec::Kind;
    Kind kind = Kind::Box;
    Vector3 position{0.f, 0.f, 0.f}; // centre of the shape in the world
    Quaternion rotation{1.f, 0.f, 0.f, 0.f};
    Vector3 halfExtents{0.5f, 0.5f, 0.5f}; // box
    float radius = 0.5f;                   // sphere, capsule
    float halfSegment = 0.f;               // capsule: half the distance between the cap centres
    int axis = 1;                          // capsule: local axis 0 X, 1 Y, 2 Z

    // Sizes scaled the way the usual engines do it: a box by each axis, a sphere by the largest
    // axis, a capsule's radius by the larger of the two cross axes and its height by its own.
    // `position` is where the shape's centre lands in the world.
    static ColliderShape Make(const ShapeSpec& shape, const Vector3& scale, const Vector3& position,
                              const Quaternion& rotation);

    // The first point where a ray (unit direction) enters the shape, within maxDistance. A ray
    // starting inside the shape does not hit it.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                 float& distance, Vector3& normal) const;

    // Whether two shapes touch or overlap, exactly (the test behind trigger enter and exit).
    bool Overlaps(const ColliderShape& other) const;

    Bounds bounds() const;
};

} // namespace engine
