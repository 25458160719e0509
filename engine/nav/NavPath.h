#pragma once
// A path found on a nav mesh: the corners an agent walks through in straight lines.
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class NavPathStatus {
    Complete, // the path reaches the requested end point
    Partial,  // the end is unreachable; the path ends at the closest reachable point
    Invalid,  // no path: the start or the end is off the mesh, or there is no mesh
};

struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    // Start (snapped onto the mesh), each turn, then the end; empty when Invalid.
    std::vector<Vector3> corners;
};

} // namespace engine
