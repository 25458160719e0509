#pragma once
// Mesh: triangle geometry drawn by a MeshRenderer through its MeshFilter. Meshes are assets; the
// built-in shapes are shared, one per engine, under "builtin/<Shape>".
//
// Conventions: triangles list vertex indices three at a time, clockwise when seen from the front
// (the side the normals point to). Built-in sizes: cube 1 x 1 x 1, sphere of diameter 1, capsule
// and cylinder 2 high with radius 0.5 along Y, plane 10 x 10 in XZ facing +Y, quad 1 x 1 in XY
// facing -Z (towards a default camera looking along +Z). All centred on the origin.
#include <cstdint>
#include <memory>
#include <vector>
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

class Mesh : public Object {
public:
    // ---- Built-in shapes ----
    // A new mesh of that shape (caller owns it).
    static std::unique_ptr<Mesh> CreatePrimitive(PrimitiveType type);
    // The engine's shared mesh of that shape, made and registered on first use.
    static Mesh* GetBuiltin(PrimitiveType type);

    // ---- Geometry ----
    // Edit freely, then call MarkModified (or the Recalculate functions) so backends upload again.
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals; // one per vertex, or empty
    std::vector<Vector2> uv;      // one per vertex, or empty
    std::vector<std::uint32_t> triangles;

    int vertexCount() const { return int(vertices.size()); }
    int triangleCount() const { return int(triangles.size() / 3); }
    // Axis-aligned box around the vertices (as of the last RecalculateBounds).
    Vector3 boundsMin() const { return boundsMin_; }
    Vector3 boundsMax() const { return boundsMax_; }

    void Clear();
    void RecalculateBounds();
    // Smooth normals: area-weighted face normals summed per vertex.
    void RecalculateNormals();
    void MarkModified() { ++version_; }
    std::uint64_t version() const { return version_; }

private:
    Vector3 boundsMin_{0.f}, boundsMax_{0.f};
    std::uint64_t version_ = 0;
};

const char* PrimitiveName(PrimitiveType type); // "Cube", "Sphere", ...

} // namespace engine
