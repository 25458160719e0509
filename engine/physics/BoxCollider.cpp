/*
 * Describes a box collider to the physics code and exposes its size to visitors.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/reflect/Visitor.h"

namespace engine {

ShapeSpec BoxCollider::shapeSpec() const {
    ShapeSpec s;
    s.kind = ShapeSpec::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

bool BoxCollider::HasShape(const ShapeSpec& s) const {
    // A box leaves radius, height and direction at their defaults, so a match needs them
    // untouched.
    constexpr ShapeSpec d{};
    return s.kind == ShapeSpec::Kind::Box && s.center == center && s.size == size &&
           s.radius == d.radius && s.height == d.height && s.direction == d.direction;
}

void BoxCollider::Reflect(Visitor& v) {
    Collider::Reflect(v);
    v.Field("size", size);
}

} // namespace engine
