#pragma once
// How a nav mesh is voxelised and which agent it is built for. One mesh serves one agent size.
#include "engine/math/Math.h"

namespace engine {

struct NavMeshBuildSettings {
    // Voxel grid. Smaller cells follow obstacles more closely and cost more to build.
    float cellSize = 0.2f;   // metres, horizontal
    float cellHeight = 0.2f; // metres, vertical

    // The agent the mesh is built for.
    float agentHeight = 2.f;    // metres of head room a walkable cell needs
    float agentRadius = 0.5f;   // walkable area is shrunk by this much away from walls
    float agentMaxClimb = 0.4f; // highest step walked up or down
    float agentMaxSlope = 45.f; // degrees; steeper walkable triangles count as obstacles

    // The world is cut into square tiles of this side (metres) so that large levels stay within
    // the per-tile limits of the mesh format. Rounded down to a whole number of cells.
    float tileSize = 32.f;

    // Half size of the box searched around a point to find the mesh under it (start and end of
    // a path, a warp target). A point farther from the mesh than this is "off the mesh".
    Vector3 queryExtents{2.f, 2.f, 2.f};
};

} // namespace engine
