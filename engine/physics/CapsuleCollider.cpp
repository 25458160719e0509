/*
 * Describes a capsule collider to the physics code, checks a given description against its fields,
 * and exposes them to visitors.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/reflect/Visitor.h"

namespace engine {

ShapeSpec CapsuleCollider::shapeSpec() const {
    ShapeSpec s;
    s.kind = ShapeSpec::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

bool CapsuleCollider::HasShape(const ShapeSpec& s) const {
    // Only size is unused by a capsule; any field newly set in shapeSpec() must be compared here
    // too.
    constexpr ShapeSpec d{};
    return s.kind == ShapeSpec::Kind::Capsule && s.center == center && s.size == d.size &&
           s.radius == radius && s.height == height && s.direction == direction;
}

void CapsuleCollider::Reflect(Visitor& v) {
    Collider::Reflect(v);
    v.Field("radius", radius);
    v.Field("height", height);
    v.Field("direction", direction);
}

} // namespace engine
