#pragma once
// Rotate: spins its object about one of its own axes by `speed` degrees every frame. The step is
// per frame, not per second: at 60 frames per second a prop turns twice as fast as at 30 (speed 2
// is 120 degrees a second at 60 fps, 60 at 30 fps), and the time scale does not slow it.
#include <cstdint>
#include "engine/core/Behaviour.h"

class Rotate : public engine::Behaviour {
public:
    enum class Axis : int32_t { X_axis = 0, Y_axis = 1, Z_axis = 2 };

    Axis axis = Axis::Y_axis;
    float speed = 0.f; // degrees per frame

    void Reflect(engine::Visitor& v) override;

protected:
    void Update() override;
};
