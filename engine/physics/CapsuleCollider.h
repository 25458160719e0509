#pragma once
// CapsuleCollider: a capsule `height` long (caps included) along `direction` (0 X, 1 Y, 2 Z).
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.f;
    int direction = 1;

    void Reflect(Visitor& v) override;

    ShapeSpec shapeSpec() const override;
    bool HasShape(const ShapeSpec& form) const override;
};

} // namespace engine
