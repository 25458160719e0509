/*
 * Reads size wishes by axis, turning negative "not set" values into 0: a preferredWidth of -1
 * reads as 0, 120 as 120.
 */
#include "engine/ui/LayoutElement.h"

#include <algorithm>
#include "engine/reflect/Visitor.h"

namespace engine {

float LayoutElement::min(int axis) const {
    return std::max(0.f, axis == 0 ? minWidth : minHeight);
}
float LayoutElement::preferred(int axis) const {
    return std::max(0.f, axis == 0 ? preferredWidth : preferredHeight);
}
float LayoutElement::flexible(int axis) const {
    return std::max(0.f, axis == 0 ? flexibleWidth : flexibleHeight);
}

// Visits the raw fields rather than the clamped readings, so an unset -1 stays distinct from 0.
void LayoutElement::Reflect(Visitor& v) {
    v.Field("ignoreLayout", ignoreLayout);
    v.Field("minWidth", minWidth);
    v.Field("minHeight", minHeight);
    v.Field("preferredWidth", preferredWidth);
    v.Field("preferredHeight", preferredHeight);
    v.Field("flexibleWidth", flexibleWidth);
    v.Field("flexibleHeight", flexibleHeight);
}

} // namespace engine
