#pragma once
// MinimapMarker: puts its object on the minimap. The marker shows while it is enabled and its
// object is active; switching it off (`enabled = false`, SetVisible(false), deactivating the
// object, or removing the component) takes it off the map at once.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/Sprite.h"

namespace minimap {

class MinimapMarker : public engine::Behaviour {
public:
    // ---- Settings ----
    engine::Ref<engine::Sprite> icon; // none: a plain square of `color`
    engine::Color color = engine::Color::white();
    float iconSize = 16.f;      // pixels on the map
    bool clampToBorder = false; // out of range: shown on the map's edge

    // ---- Switching ----
    void SetVisible(bool visible) { enabled = visible; }
    bool isVisible() const { return isActiveAndEnabled(); }

    void Reflect(engine::Visitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace minimap
