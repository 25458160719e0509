#pragma once
// SphereCollider: a sphere of `radius` around `center`; scaled by the largest axis of the object.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    void Reflect(Visitor& v) override;

    ShapeSpec shapeSpec() const override;
    bool HasShape(const ShapeSpec& form) const override;
};

} // namespace engine
