/*
 * Builds the built-in shapes and recomputes a mesh's bounds and smooth normals. Most shapes are
 * described as a function giving a point and its normal; AddGrid samples that function over u and
 * v, and AddTriangle sets the winding from the normals, so builders need not order their corners.
 * CreatePrimitive picks the builder and then computes the bounds, while GetBuiltin registers one
 * shared mesh per shape. Both Recalculate functions also raise the version, which tells backends
 * to upload again.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <string>
#include "engine/core/Resources.h"

namespace engine {

namespace {

// Adds triangle (a, b, c) turned so that it is clockwise seen from the side its vertex normals
// point to; zero-area triangles (at the poles of round shapes) are dropped.
void AddTriangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vector3 face = Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    // The cross product's length is twice the area, so triangles below about 0.0000005 square
    // units go. At a pole a whole grid row falls on one point, which leaves one triangle of each
    // cell without area.
    if (SqrMagnitude(face) < 1e-12f) return;
    const Vector3 normal = m.normals[a] + m.normals[b] + m.normals[c];
    // Cross(b - a, c - a) points to the viewer for a triangle that looks clockwise to them.
    if (Dot(face, normal) < 0.f) std::swap(b, c);
    m.triangles.insert(m.triangles.end(), {a, b, c});
}

std::uint32_t AddVertex(Mesh& m, Vector3 p, Vector3 n, Vector2 uv) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(uv);
    return std::uint32_t(m.vertices.size() - 1);
}

// A grid of (columns + 1) x (rows + 1) vertices from `at(u, v)` with u, v in 0..1.
template <class F> void AddGrid(Mesh& m, int columns, int rows, F at) {
    // The mesh may already hold other parts, such as earlier cube faces, so indices count from its
    // current size.
    const auto base = std::uint32_t(m.vertices.size());
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i) {
            const float u = float(i) / float(columns), v = float(j) / float(rows);
            auto [p, n] = at(u, v);
            AddVertex(m, p, n, {u, v});
        }
    const auto stride = std::uint32_t(columns + 1);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            // a and b are neighbours in one row, c and d the same columns in the next. With 10
            // columns and base 0, the cell at i = 2, j = 1 gives a = 13, b = 14, c = 24 and d =
            // 25.
            const std::uint32_t a = base + std::uint32_t(j) * stride + std::uint32_t(i);
            const std::uint32_t b = a + 1, c = a + stride, d = c + 1;
            AddTriangle(m, a, c, b);
            AddTriangle(m, b, c, d);
        }
}

struct PointNormal {
    Vector3 p, n;
};

void BuildCube(Mesh& m) {
    const Vector3 axes[3] = {Vec3::right, Vec3::up, Vec3::forward};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.f, -1.f}) {
            // Every face gets its own four vertices, so normals are not blended across edges: 24
            // vertices and 12 triangles in all.
            const Vector3 n = axes[axis] * sign;
            // The two remaining axes span the face; for axis 1 they are axes[2] and axes[0].
            // Opposite faces use the same pair, and AddTriangle turns the triangles where needed.
            const Vector3 t = axes[(axis + 1) % 3], b = axes[(axis + 2) % 3];
            AddGrid(m, 1, 1, [&](float u, float v) {
                return PointNormal{n * 0.5f + t * (u - 0.5f) + b * (v - 0.5f), n};
            });
        }
}

// A surface of revolution around Y: `profile(v)` gives (radius, height, normal's radial part,
// normal's vertical part) for v from the bottom (0) to the top (1).
template <class F> void AddRevolution(Mesh& m, int segments, int rows, F profile) {
    // The columns at u = 0 and u = 1 lie on the same points but remain separate vertices, so the
    // texture coordinate can reach 1 at the seam instead of jumping back to 0.
    AddGrid(m, segments, rows, [&](float u, float v) {
        const float angle = u * 2.f * kPi;
        const float c = std::cos(angle), s = std::sin(angle);
        const auto [radius, y, nr, ny] = profile(v);
        return PointNormal{{radius * c, y, radius * s}, Normalize(Vector3{nr * c, ny, nr * s})};
    });
}

struct Ring {
    float radius, y, nr, ny;
};

void AddCap(Mesh& m, int segments, float y, float radius, float ny) {
    // A cap adds its own rim instead of reusing the wall's: its normals are vertical, the wall's
    // radial, and sharing them would round off the shading at the edge.
    const std::uint32_t centre = AddVertex(m, {0.f, y, 0.f}, {0.f, ny, 0.f}, {0.5f, 0.5f});
    const auto first = std::uint32_t(m.vertices.size());
    for (int i = 0; i <= segments; ++i) {
        const float angle = float(i) / float(segments) * 2.f * kPi;
        const float c = std::cos(angle), s = std::sin(angle);
        AddVertex(m, {radius * c, y, radius * s}, {0.f, ny, 0.f},
                  {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    for (int i = 0; i < segments; ++i)
        AddTriangle(m, centre, first + std::uint32_t(i), first + std::uint32_t(i) + 1);
}

void BuildSphere(Mesh& m) {
    AddRevolution(m, 24, 16, [](float v) {
        // For example v = 0.25 gives -45 degrees, so radius is about 0.354 and height about
        // -0.354.
        const float phi = (v - 0.5f) * kPi; // -90 .. 90 degrees of latitude
        return Ring{0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)};
    });
}

void BuildCapsule(Mesh& m) {
    // Bottom hemisphere, straight middle, top hemisphere: 8 + 1 + 8 rows.
    constexpr int kCapRows = 8;
    AddRevolution(m, 24, 2 * kCapRows + 1, [](float v) {
        // Recovers the row number that AddGrid divided by 17, rounding so that float error cannot
        // pick the row below. Rows 0 to 8 form the bottom cap and 9 to 17 the top. Rows 8 and 9
        // both have phi = 0, at heights -0.5 and 0.5, and the band between them is the straight
        // side.
        const int row = int(std::lround(v * (2 * kCapRows + 1)));
        if (row <= kCapRows) {
            const float phi = (float(row) / kCapRows - 1.f) * kPi * 0.5f; // -90 .. 0
            return Ring{0.5f * std::cos(phi), -0.5f + 0.5f * std::sin(phi), std::cos(phi),
                        std::sin(phi)};
        }
        const float phi = float(row - kCapRows - 1) / kCapRows * kPi * 0.5f; // 0 .. 90
        return Ring{0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi), std::cos(phi),
                    std::sin(phi)};
    });
}

void BuildCylinder(Mesh& m) {
    // One row is enough for a straight wall: height runs from -1 to 1 and the normal has no
    // vertical part.
    AddRevolution(m, 24, 1, [](float v) { return Ring{0.5f, v * 2.f - 1.f, 1.f, 0.f}; });
    AddCap(m, 24, 1.f, 0.5f, 1.f);
    AddCap(m, 24, -1.f, 0.5f, -1.f);
}

void BuildPlane(Mesh& m) {
    AddGrid(m, 10, 10, [](float u, float v) {
        return PointNormal{{(u - 0.5f) * 10.f, 0.f, (v - 0.5f) * 10.f}, Vec3::up};
    });
}

void BuildQuad(Mesh& m) {
    AddGrid(m, 1, 1, [](float u, float v) {
        return PointNormal{{u - 0.5f, v - 0.5f, 0.f}, Vec3::back};
    });
}

} // namespace

const char* PrimitiveName(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Sphere:
        return "Sphere";
    case PrimitiveType::Capsule:
        return "Capsule";
    case PrimitiveType::Cylinder:
        return "Cylinder";
    case PrimitiveType::Cube:
        return "Cube";
    case PrimitiveType::Plane:
        return "Plane";
    case PrimitiveType::Quad:
        return "Quad";
    }
    // Reached only by a value that is not one of the enumerators.
    return "Mesh";
}

std::unique_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
    auto m = std::make_unique<Mesh>();
    m->name = PrimitiveName(type);
    switch (type) {
    case PrimitiveType::Sphere:
        BuildSphere(*m);
        break;
    case PrimitiveType::Capsule:
        BuildCapsule(*m);
        break;
    case PrimitiveType::Cylinder:
        BuildCylinder(*m);
        break;
    case PrimitiveType::Cube:
        BuildCube(*m);
        break;
    case PrimitiveType::Plane:
        BuildPlane(*m);
        break;
    case PrimitiveType::Quad:
        BuildQuad(*m);
        break;
    }
    m->RecalculateBounds();
    return m;
}

Mesh* Mesh::GetBuiltin(PrimitiveType type) {
    const std::string path = std::string("builtin/") + PrimitiveName(type);
    // Callers share this object, so editing its geometry changes the shape for every user;
    // CreatePrimitive gives a private one.
    if (auto* m = dynamic_cast<Mesh*>(Resources::Find(path))) return m;
    return Resources::Add(path, CreatePrimitive(type));
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    triangles.clear();
    // With no vertices left this resets the box to the origin, and it also raises the version.
    RecalculateBounds();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        boundsMin_ = boundsMax_ = Vector3{0.f};
    } else {
        // Starting from a real vertex keeps the origin out of the box: x values 2 and 5 give 2..5,
        // not 0..5.
        boundsMin_ = boundsMax_ = vertices.front();
        for (const Vector3& v : vertices) {
            boundsMin_ = glm::min(boundsMin_, v);
            boundsMax_ = glm::max(boundsMax_, v);
        }
    }
    MarkModified();
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3{0.f});
    // The i + 2 test ignores one or two stray indices at the end of the list.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const auto a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // Triangle lists can be edited freely, so one that names a vertex out of range is skipped
        // instead of read.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        const Vector3 face = Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // The face vector is deliberately not normalised: its length is twice the triangle's area,
        // which provides the weighting.
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (Vector3& n : normals)
        n = Normalize(n);
    MarkModified();
}

} // namespace engine
