#pragma once
// MarkerRegistry: the markers that are switched on, in the order they were switched on; one per
// engine, made on first use. Markers join in OnEnable and leave in OnDisable, so the list only
// ever holds live, visible markers.
#include <vector>
#include "engine/core/Engine.h"

namespace minimap {

class MinimapMarker;

class MarkerRegistry : public engine::EngineService {
public:
    explicit MarkerRegistry(engine::Engine&) {}

    static MarkerRegistry& Current();
    // The current engine's registry if one was made, else nullptr.
    static MarkerRegistry* Find();

    const std::vector<MinimapMarker*>& markers() const { return markers_; }
    void Add(MinimapMarker& marker);
    void Remove(MinimapMarker& marker);

private:
    std::vector<MinimapMarker*> markers_;
};

} // namespace minimap
