/*
 * Lists a label's settings for a Visitor, the inherited Graphic fields first and then its own in a
 * fixed order.
 */
#include "engine/ui/Text.h"

#include "engine/reflect/Visitor.h"

namespace engine {

void Text::Reflect(Visitor& v) {
    Graphic::Reflect(v);
    v.Field("text", text);
    v.Field("font", font);
    v.Field("fontSize", fontSize);
    v.Field("fontStyle", fontStyle);
    v.Field("alignment", alignment);
    v.Field("lineSpacing", lineSpacing);
    v.Field("supportRichText", supportRichText);
}

} // namespace engine
