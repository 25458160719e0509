/*
 * Holds the shared list that markers join and leave; it stores plain pointers, so a marker must be
 * removed before it is destroyed.
 */
#include "kits/minimap/MarkerRegistry.h"

#include <algorithm>

namespace minimap {

MarkerRegistry& MarkerRegistry::Current() {
    return engine::Engine::Current().GetService<MarkerRegistry>();
}

MarkerRegistry* MarkerRegistry::Find() {
    auto* engine = engine::Engine::TryCurrent();
    return engine ? engine->FindService<MarkerRegistry>() : nullptr;
}

void MarkerRegistry::Add(MinimapMarker& marker) {
    // Adding a marker twice has no effect, so it is listed once.
    if (std::find(markers_.begin(), markers_.end(), &marker) == markers_.end())
        markers_.push_back(&marker);
}

void MarkerRegistry::Remove(MinimapMarker& marker) {
    std::erase(markers_, &marker);
}

} // namespace minimap
