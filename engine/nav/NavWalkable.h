#pragma once
// NavWalkable: marks static level colliders as ground that agents walk on, or as obstacles.
//
// The nav mesh (NavMeshService) is built from the static colliders of the loaded scenes: enabled,
// non-trigger colliders on objects active in the hierarchy, with no Rigidbody and no
// NavMeshAgent on the collider's object or any of its parents. A character controller never
// counts. Each such collider is
//   walkable ground  when the nearest NavWalkable on its object or a parent says Walkable: the
//                    upward-facing faces of its shape are walked on, the rest block;
//   an obstacle      otherwise: with a NavWalkable saying NotWalkable, or with no marker at all.
// So a level's floors carry the marker (one on a parent covers the floors below it), and every
// other static collider (walls, crates, rocks) is kept out of the walkable area without one.
#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

enum class NavArea : std::uint8_t {
    Walkable,    // agents walk on its upward faces
    NotWalkable, // an obstacle, like an unmarked static collider
};

class NavWalkable : public Component {
public:
    NavArea area = NavArea::Walkable;

    void Reflect(Visitor& visitor) override;
};

} // namespace engine
