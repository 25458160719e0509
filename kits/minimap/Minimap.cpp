/*
 * Turns the registered markers into map points and draws them as quads. Collect does the work for
 * both users: VisibleMarkers gives it a fresh list, while DrawOverlay has it refill drawn_.
 * Enabling hands the render world a bare pointer to this map, and disabling takes it back, so the
 * two must stay paired.
 */
#include "kits/minimap/Minimap.h"

#include <algorithm>
#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/reflect/Visitor.h"
#include "engine/render/RenderWorld.h"
#include "kits/minimap/MarkerRegistry.h"
#include "kits/minimap/MinimapMarker.h"

namespace minimap {

void Minimap::Reflect(engine::Visitor& v) {
    v.Field("player", player);
    v.Field("range", range);
    v.Field("rotateWithPlayer", rotateWithPlayer);
    v.Field("screenPosition", screenPosition);
    v.Field("screenSize", screenSize);
}

engine::Transform* Minimap::Player() const {
    // A player set in the scene wins; otherwise the tag is looked up anew on each call, so a
    // replaced player is picked up.
    if (engine::Transform* p = player.get()) return p;
    engine::GameObject* tagged = engine::GameObject::FindWithTag("Player");
    return tagged ? &tagged->transform() : nullptr;
}

std::vector<MapEntry> Minimap::VisibleMarkers() const {
    std::vector<MapEntry> out;
    Collect(out);
    return out;
}

void Minimap::Collect(std::vector<MapEntry>& out) const {
    out.clear();
    engine::Transform* p = Player();
    const MarkerRegistry* registry = MarkerRegistry::Find();
    if (!p || !registry) return;

    // The map's axes on the ground plane: ahead and to the right of the player, or north/east.
    const float heading = rotateWithPlayer ? p->eulerAngles().y * engine::kDeg2Rad : 0.f;
    // Both axes are unit vectors in (x, z). At a heading of 90 degrees ahead is (1, 0), which is
    // +x, and right is (0, -1), which is -z.
    const engine::Vector2 ahead{std::sin(heading), std::cos(heading)};
    const engine::Vector2 right{std::cos(heading), -std::sin(heading)};
    const engine::Vector3 centre = p->position();
    // Keeps the division below away from zero when the range is zero or negative.
    const float safeRange = std::max(range, 1e-3f);

    for (MinimapMarker* marker : registry->markers()) {
        const engine::Vector3 d = marker->transform().position() - centre;
        const engine::Vector2 ground{d.x, d.z};
        MapEntry e;
        e.marker = marker;
        e.offset = {ground.x * right.x + ground.y * right.y,
                    ground.x * ahead.x + ground.y * ahead.y};
        e.distance = std::sqrt(ground.x * ground.x + ground.y * ground.y);
        e.mapPoint = e.offset / safeRange;
        if (e.distance > safeRange) {
            if (!marker->clampToBorder) continue;
            // Dividing by the distance instead of the range gives length 1 in the same direction:
            // an offset of (60, 80) is 100 away and becomes (0.6, 0.8).
            e.mapPoint = e.offset / e.distance;
            e.onBorder = true;
        }
        out.push_back(std::move(e));
    }
}

engine::Vector2 Minimap::ScreenPointOf(engine::Vector2 mapPoint) const {
    // With the default settings half is 100, so the centre (0, 0) lands on pixel (120, 120) and
    // (1, 0) on (220, 120).
    const float half = screenSize * 0.5f;
    return screenPosition + engine::Vector2{half, half} + mapPoint * half;
}

void Minimap::OnEnable() {
    engine::RenderWorld::Current().AddOverlay(this);
}

void Minimap::OnDisable() {
    // Neither lookup creates anything, so disabling also works when the engine or its render world
    // is gone.
    if (auto* engine = engine::Engine::TryCurrent())
        if (auto* world = engine->FindService<engine::RenderWorld>()) world->RemoveOverlay(this);
}

void Minimap::DrawOverlay(engine::RenderBackend& backend) {
    Collect(drawn_);
    for (const MapEntry& e : drawn_) {
        const MinimapMarker* marker = e.marker.get();
        if (!marker) continue;
        const engine::Vector2 at = ScreenPointOf(e.mapPoint);
        const float size = marker->iconSize;
        engine::QuadDraw quad;
        quad.screenRect = {at.x - size * 0.5f, at.y - size * 0.5f, size, size};
        quad.color = marker->color;
        if (const engine::Sprite* icon = marker->icon.get()) {
            quad.texture = icon->texture.get();
            quad.uvRect = icon->uvRect();
        }
        backend.DrawQuad(quad);
    }
}

} // namespace minimap
