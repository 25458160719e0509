/*
 * Describes a sphere to the collider code as a ShapeSpec and tells whether a given spec still
 * matches the current fields.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/reflect/Visitor.h"

namespace engine {

ShapeSpec SphereCollider::shapeSpec() const {
    ShapeSpec s;
    s.kind = ShapeSpec::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

bool SphereCollider::HasShape(const ShapeSpec& s) const {
    // Members that shapeSpec leaves unset must still hold their defaults to match.
    constexpr ShapeSpec d{};
    return s.kind == ShapeSpec::Kind::Sphere && s.center == center && s.size == d.size &&
           s.radius == radius && s.height == d.height && s.direction == d.direction;
}

void SphereCollider::Reflect(Visitor& v) {
    Collider::Reflect(v);
    v.Field("radius", radius);
}

} // namespace engine
