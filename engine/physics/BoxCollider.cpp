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

void BoxCollider::Reflect(Visitor& v) {
    Collider::Reflect(v);
    v.Field("size", size);
}

} // namespace engine
