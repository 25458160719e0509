#pragma once
// WaypointGroup: a patrol route. Its child transforms, in sibling order, are the points an NPC
// walks (NpcAI). Inactive children count too, so markers can stay hidden in play.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace shooter {

class WaypointGroup : public engine::Component {
public:
    // ---- The route (read by NpcAI while it patrols) ----
    int Count() const;
    // World position of point `index`; throws std::out_of_range outside 0..Count()-1.
    engine::Vector3 Point(int index) const;
    // The point nearest to `position` (horizontally), or -1 for an empty group.
    int Nearest(const engine::Vector3& position) const;
};

} // namespace shooter
