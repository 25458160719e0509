/*
 * Passes the four stored fields to the visitor; derived edges are left out.
 */
#include "engine/render/Rect.h"

#include "engine/reflect/Visitor.h"

namespace engine {

void Rect::Reflect(Visitor& v) {
    v.Field("x", x);
    v.Field("y", y);
    v.Field("width", width);
    v.Field("height", height);
}

} // namespace engine
