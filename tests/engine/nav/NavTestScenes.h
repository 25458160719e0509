#pragma once
// Small levels shared by the nav tests.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshGeometry.h"

namespace navtest {

using engine::Vector3;

// Axis-aligned box in the xz plane.
struct Rect {
    float minX, minZ, maxX, maxZ;
    bool Contains(const Vector3& p, float margin = 0.f) const {
        return p.x > minX - margin && p.x < maxX + margin && p.z > minZ - margin &&
               p.z < maxZ + margin;
    }
};

// A walkable slab whose top is at height y.
inline void AddFloor(engine::NavMeshGeometry& g, const Rect& r, float y = 0.f) {
    g.AddBox({(r.minX + r.maxX) * 0.5f, y - 0.1f, (r.minZ + r.maxZ) * 0.5f},
             {r.maxX - r.minX, 0.2f, r.maxZ - r.minZ}, engine::NavSurface::Walkable);
}

inline void AddWall(engine::NavMeshGeometry& g, const Rect& r, float height = 2.f) {
    g.AddBox({(r.minX + r.maxX) * 0.5f, height * 0.5f, (r.minZ + r.maxZ) * 0.5f},
             {r.maxX - r.minX, height, r.maxZ - r.minZ}, engine::NavSurface::Obstacle);
}

// A 20 x 20 m floor with a 4 x 8 m block across the straight line from kStart to kEnd.
inline constexpr Rect kCourseFloor{0.f, 0.f, 20.f, 20.f};
inline constexpr Rect kBlock{8.f, 6.f, 12.f, 14.f};
inline const Vector3 kStart{2.f, 0.f, 10.f};
inline const Vector3 kEnd{18.f, 0.f, 10.f};

// A 20 x 10 m floor and, 10 m away across a gap, a 10 x 10 m platform.
inline constexpr Rect kNearFloor{0.f, 0.f, 20.f, 10.f};
inline constexpr Rect kIsland{30.f, 0.f, 40.f, 10.f};

inline std::unique_ptr<engine::NavMesh> BuildOrFail(const engine::NavMeshGeometry& g,
                                                    const engine::NavMeshBuildSettings& s = {}) {
    std::string error;
    auto mesh = engine::NavMesh::Build(g, s, &error);
    EXPECT_NE(mesh, nullptr) << error;
    return mesh;
}

inline std::unique_ptr<engine::NavMesh> BuildCourse() {
    engine::NavMeshGeometry g;
    AddFloor(g, kCourseFloor);
    AddWall(g, kBlock);
    return BuildOrFail(g);
}

inline std::unique_ptr<engine::NavMesh> BuildIslands() {
    engine::NavMeshGeometry g;
    AddFloor(g, kNearFloor);
    AddFloor(g, kIsland);
    return BuildOrFail(g);
}

} // namespace navtest
