#include "engine/physics/BoxCollider.h"

namespace engine {

ShapeSpec BoxCollider::shapeSpec() const {
    ShapeSpec s;
    s.kind = ShapeSpec::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

} // namespace engine
