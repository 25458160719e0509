/*
 * Registers both component types under the names given here, and exposes SetVisible as a named
 * method of the marker.
 */
#include "kits/minimap/MinimapComponents.h"

#include "engine/reflect/Registry.h"
#include "kits/minimap/Minimap.h"
#include "kits/minimap/MinimapMarker.h"

namespace minimap {

void RegisterMinimapComponents(engine::Registry& registry) {
    registry.Add<MinimapMarker>("MinimapMarker").Method("SetVisible", &MinimapMarker::SetVisible);
    registry.Add<Minimap>("Minimap");
}

} // namespace minimap
