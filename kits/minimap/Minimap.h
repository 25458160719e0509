#pragma once
// Minimap: the round-up of visible markers around the player, and its drawing on screen.
//
// Map space: the player at the centre, x to the right and y ahead. With `rotateWithPlayer` the
// map turns with the player's heading (ahead is always up), otherwise north (+z) is up. A
// marker's map point is its offset divided by `range`, so the map's edge is at length 1;
// markers beyond the range are left out unless they clamp to the border. Heights are ignored.
//
// Drawing: while enabled, every frame each listed marker's icon is drawn as a square of its
// iconSize in the screen rectangle of the map (`screenPosition` is its bottom-left corner in
// pixels, `screenSize` its side), tinted with the marker's colour.
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/RenderBackend.h"

namespace minimap {

class MinimapMarker;

// One marker as the map shows it.
struct MapEntry {
    engine::Ref<MinimapMarker> marker;
    engine::Vector2 offset{0.f};   // world units from the player, in map space
    engine::Vector2 mapPoint{0.f}; // offset / range, length at most 1 when clamped
    float distance = 0.f;          // world units on the ground plane
    bool onBorder = false;         // out of range and clamped to the edge
};

class Minimap : public engine::Behaviour, private engine::RenderOverlay {
public:
    // ---- Settings ----
    engine::Ref<engine::Transform> player; // none: the active object tagged "Player"
    float range = 50.f;                    // world units from the centre to the map's edge
    bool rotateWithPlayer = true;
    engine::Vector2 screenPosition{20.f, 20.f}; // bottom-left corner, pixels
    float screenSize = 200.f;                   // side of the square map, pixels

    // ---- Reading ----
    // The visible markers the map shows now, in the order they were switched on. Empty when
    // there is no player.
    std::vector<MapEntry> VisibleMarkers() const;
    // Where a map point sits on screen, in pixels.
    engine::Vector2 ScreenPointOf(engine::Vector2 mapPoint) const;

    void Reflect(engine::Visitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Transform* Player() const;
    void Collect(std::vector<MapEntry>& out) const;
    void DrawOverlay(engine::RenderBackend& backend) override;

    std::vector<MapEntry> drawn_; // reused by the overlay
};

} // namespace minimap
