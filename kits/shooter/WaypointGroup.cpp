/*
 * Reads a route straight from the child transforms on each call, so added, removed or moved
 * children count at once.
 */
#include "kits/shooter/WaypointGroup.h"

#include <limits>

#include "engine/core/Transform.h"

namespace shooter {

int WaypointGroup::Count() const {
    return transform().childCount();
}

engine::Vector3 WaypointGroup::Point(int index) const {
    return transform().GetChild(index).position();
}

int WaypointGroup::Nearest(const engine::Vector3& position) const {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < Count(); ++i) {
        engine::Vector3 d = Point(i) - position;
        // Height is ignored, so a point on another floor can be the nearest.
        d.y = 0.f;
        const float distance = engine::SqrMagnitude(d);
        // On a tie the lower index stays.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

} // namespace shooter
