/*
 * Turns two input axes into a step along x and z on every Update, scaled by the frame time so that
 * the pace does not depend on the frame rate.
 */
#include "game/world/SimpleCube.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Visitor.h"
#include "kits/touch/InputUtility.h"
#include "kits/touch/VirtualInput.h"

namespace {
float Axis(const char* name) {
    if (auto* utility = touchkit::InputUtility::instance()) return utility->GetAxis(name);
    return touchkit::VirtualInput::GetAxis(name);
}
} // namespace

void SimpleCube::Reflect(engine::Visitor& v) {
    v.Field("moveSpeed", moveSpeed);
    v.Field("jumpLimit", jumpLimit);
}

void SimpleCube::Update() {
    const float h = Axis("Horizontal"), v = Axis("Vertical");
    const float step = moveSpeed * engine::Time::deltaTime();
    // At moveSpeed 5 and a 0.02 s frame, one axis at full deflection moves the object 0.1 units.
    transform().Translate({step * h, 0.f, step * v});
}
