/*
 * Hands `area` to whichever visitor walks the component's fields.
 */
#include "engine/nav/NavWalkable.h"

#include "engine/reflect/Visitor.h"

namespace engine {

void NavWalkable::Reflect(Visitor& v) {
    v.Field("area", area);
}

} // namespace engine
