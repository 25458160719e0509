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

void SphereCollider::Reflect(Visitor& v) {
    Collider::Reflect(v);
    v.Field("radius", radius);
}

} // namespace engine
