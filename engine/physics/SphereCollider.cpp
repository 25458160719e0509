#include "engine/physics/SphereCollider.h"

namespace engine {

ShapeSpec SphereCollider::shapeSpec() const {
    ShapeSpec s;
    s.kind = ShapeSpec::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

} // namespace engine
