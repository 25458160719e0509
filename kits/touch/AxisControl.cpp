/*
 * Stores the deflection that subclasses pass to SetValue from their Poll, limiting each axis
 * separately: (1.5, -0.2) becomes (1, -0.2).
 */
#include "kits/touch/AxisControl.h"

#include "engine/reflect/Visitor.h"

namespace touchkit {

void AxisControl::Reflect(engine::Visitor& v) {
    v.Field("horizontalAxisName", horizontalAxisName);
    v.Field("verticalAxisName", verticalAxisName);
}

void AxisControl::SetValue(engine::Vector2 value) {
    value_ = {engine::Clamp(value.x, -1.f, 1.f), engine::Clamp(value.y, -1.f, 1.f)};
}

} // namespace touchkit
