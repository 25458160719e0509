#include "engine/physics/CapsuleCollider.h"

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

} // namespace engine
