#include "engine/ui/LayoutElement.h"

#include <algorithm>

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

} // namespace engine
