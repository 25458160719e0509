#include "engine/nav/NavMeshGeometry.h"

#include <array>
#include <cmath>

namespace engine {

namespace {

// Corner i of a unit box sits at (±x, ±y, ±z) with bit 0 = +x, bit 1 = +y, bit 2 = +z.
// Each face lists its corners so that (q0, q1, q2) and (q0, q2, q3) are wound outwards.
struct BoxFace {
    std::array<int, 4> corners;
    Vector3 normal;
};
constexpr std::array<BoxFace, 6> kBoxFaces{{
    {{2, 6, 7, 3}, {0.f, 1.f, 0.f}},  // top
    {{0, 1, 5, 4}, {0.f, -1.f, 0.f}}, // bottom
    {{1, 3, 7, 5}, {1.f, 0.f, 0.f}},  // right
    {{0, 4, 6, 2}, {-1.f, 0.f, 0.f}}, // left
    {{4, 5, 7, 6}, {0.f, 0.f, 1.f}},  // front
    {{0, 2, 3, 1}, {0.f, 0.f, -1.f}}, // back
}};

// A face counts as looking upwards when its normal has any clear upward component; the slope
// limit of the build then decides whether it is walked on.
constexpr float kUpwardFace = 1e-4f;

} // namespace

void NavMeshGeometry::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c,
                                  NavSurface surface) {
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c});
    indices.insert(indices.end(), {base, base + 1, base + 2});
    surfaces.push_back(surface);
}

void NavMeshGeometry::AddMesh(std::span<const Vector3> meshVertices,
                              std::span<const int> meshIndices, NavSurface surface) {
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), meshVertices.begin(), meshVertices.end());
    const std::size_t triangles = meshIndices.size() / 3;
    for (std::size_t i = 0; i < triangles * 3; ++i)
        indices.push_back(base + meshIndices[i]);
    surfaces.insert(surfaces.end(), triangles, surface);
}

void NavMeshGeometry::AddBox(const Vector3& center, const Vector3& size, NavSurface surface) {
    AddBox(center, size, Identity(), surface);
}

void NavMeshGeometry::AddBox(const Vector3& center, const Vector3& size, const Quaternion& rotation,
                             NavSurface surface) {
    const Vector3 half{std::abs(size.x) * 0.5f, std::abs(size.y) * 0.5f, std::abs(size.z) * 0.5f};
    const int base = static_cast<int>(vertices.size());
    for (int i = 0; i < 8; ++i) {
        const Vector3 local{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                            (i & 4) ? half.z : -half.z};
        vertices.push_back(center + Rotate(rotation, local));
    }
    for (const BoxFace& face : kBoxFaces) {
        const auto& q = face.corners;
        indices.insert(indices.end(), {base + q[0], base + q[1], base + q[2]});
        indices.insert(indices.end(), {base + q[0], base + q[2], base + q[3]});
        const bool offered =
            surface == NavSurface::Walkable && Rotate(rotation, face.normal).y > kUpwardFace;
        surfaces.insert(surfaces.end(), 2, offered ? NavSurface::Walkable : NavSurface::Obstacle);
    }
}

Vector3 NavMeshGeometry::TriangleNormal(int triangle) const {
    const auto at = [&](int corner) {
        return vertices.at(static_cast<std::size_t>(indices.at(triangle * 3 + corner)));
    };
    const Vector3 a = at(0);
    return Normalize(Cross(at(1) - a, at(2) - a));
}

void NavMeshGeometry::Clear() {
    vertices.clear();
    indices.clear();
    surfaces.clear();
}

} // namespace engine
