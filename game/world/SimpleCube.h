#pragma once
// SimpleCube: moves its object on its own ground plane from the movement axes ("Horizontal" to
// its right, "Vertical" forward), `moveSpeed` units per second at full deflection, in scaled
// time. The axes come from the scene's input utility when it has one, else from the touch input
// layer.
#include "engine/core/Behaviour.h"

class SimpleCube : public engine::Behaviour {
public:
    float moveSpeed = 5.f; // units per second
    float jumpLimit = 5.f; // not used

    void Reflect(engine::Visitor& v) override;

protected:
    void Update() override;
};
