/*
 * Ties registry membership to the enabled state: enabling may create the registry, while disabling
 * looks for an existing one and otherwise does nothing.
 */
#include "kits/minimap/MinimapMarker.h"

#include "engine/reflect/Visitor.h"
#include "kits/minimap/MarkerRegistry.h"

namespace minimap {

void MinimapMarker::Reflect(engine::Visitor& v) {
    v.Field("icon", icon);
    v.Field("color", color);
    v.Field("iconSize", iconSize);
    v.Field("clampToBorder", clampToBorder);
}

void MinimapMarker::OnEnable() {
    MarkerRegistry::Current().Add(*this);
}

void MinimapMarker::OnDisable() {
    if (auto* registry = MarkerRegistry::Find()) registry->Remove(*this);
}

} // namespace minimap
