#pragma once
// The input of a nav mesh build: the level's static geometry as a triangle soup.
//
// Winding: a triangle (a, b, c) faces the side of Cross(b - a, c - a). A walkable triangle must
// face up, or the builder sees its underside and treats it as too steep. The box helpers wind
// every face outwards. Obstacle triangles block and are never walked on, whatever they face.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class NavSurface : std::uint8_t {
    Obstacle, // blocks the agent; never part of the walkable area
    Walkable, // walked on where it faces up within the agent's max slope
};

class NavMeshGeometry {
public:
    // ---- Adding geometry -----------------------------------------------------------------------
    // Call these while collecting the scene's static geometry, before NavMesh::Build.

    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, NavSurface surface);

    // A mesh given by its vertices and three indices per triangle, all triangles alike.
    // Indices are not checked here; NavMesh::Build rejects out-of-range ones.
    void AddMesh(std::span<const Vector3> meshVertices, std::span<const int> meshIndices,
                 NavSurface surface);

    // A box of full size `size` around `center`, optionally rotated: 8 corners, 12 triangles
    // wound outwards. A walkable box offers the faces that look upwards (its top, for an upright
    // box) and blocks with the rest; an obstacle box blocks with all of them.
    void AddBox(const Vector3& center, const Vector3& size, NavSurface surface);
    void AddBox(const Vector3& center, const Vector3& size, const Quaternion& rotation,
                NavSurface surface);

    // ---- Contents ------------------------------------------------------------------------------
    int TriangleCount() const { return static_cast<int>(surfaces.size()); }
    Vector3 TriangleNormal(int triangle) const; // unit Cross(b - a, c - a)
    void Clear();

    std::vector<Vector3> vertices;
    std::vector<int> indices;         // three per triangle
    std::vector<NavSurface> surfaces; // one per triangle
};

} // namespace engine
