/*
 * Puts speed into one component of a rotation step each Update, chosen by axis; an axis value
 * outside the three named ones leaves the object unturned.
 */
#include "game/world/Rotate.h"

#include "engine/core/Transform.h"
#include "engine/reflect/Visitor.h"

void Rotate::Reflect(engine::Visitor& v) {
    v.Field("axis", axis);
    v.Field("speed", speed);
}

void Rotate::Update() {
    switch (axis) {
    case Axis::X_axis:
        transform().Rotate({speed, 0.f, 0.f});
        return;
    case Axis::Y_axis:
        transform().Rotate({0.f, speed, 0.f});
        return;
    case Axis::Z_axis:
        transform().Rotate({0.f, 0.f, speed});
        return;
    }
}
