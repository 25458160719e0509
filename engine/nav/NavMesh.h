#pragma once
// A navigation mesh built from static level geometry, and the path queries agents run on it.
//
// Sections: building · queries · inspection.
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavPath.h"

namespace engine {

class NavMesh {
public:
    // ---- Building ------------------------------------------------------------------------------
    // Called once when a level loads. Returns null and sets *error (if given) when the geometry
    // or the settings are unusable or nothing in the geometry is walkable.
    static std::unique_ptr<NavMesh> Build(const NavMeshGeometry& geometry,
                                          const NavMeshBuildSettings& settings,
                                          std::string* error = nullptr);

    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // ---- Queries -------------------------------------------------------------------------------
    // Called by agents when they pick a destination. The queries share search state: call them
    // from one thread (the game thread).

    // Shortest path from start to end. Invalid when either point is farther from the mesh than
    // the settings' queryExtents; Partial, ending at the closest reachable point, when the end
    // cannot be reached (including when the search gives up on a very long path).
    NavPath FindPath(const Vector3& start, const Vector3& end);
    void FindPath(const Vector3& start, const Vector3& end, NavPath& path); // reuses path's storage

    // The point of the mesh nearest to p, if one lies within maxDistance of it.
    bool SamplePosition(const Vector3& p, float maxDistance, Vector3* hit);

    // Length of the corner polyline (0 for an Invalid path).
    static float PathLength(const NavPath& path);

    // ---- Inspection ----------------------------------------------------------------------------
    const NavMeshBuildSettings& settings() const;
    int TileCount() const;
    int PolygonCount() const;

private:
    struct Impl;
    explicit NavMesh(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
