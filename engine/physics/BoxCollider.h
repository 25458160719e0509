#pragma once
// BoxCollider: a box of `size` around `center`, in the object's local space.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 size{1.f, 1.f, 1.f};

    void Reflect(Visitor& v) override;

    ShapeSpec shapeSpec() const override;
    bool HasShape(const ShapeSpec& form) const override;
};

} // namespace engine
