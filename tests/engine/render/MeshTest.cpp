/*
 * Checks the geometry of the generated primitive meshes and the sharing of the built-in ones. The
 * first test builds each shape anew and goes through its triangles and normals, with no engine
 * needed. The others create an Engine and show that a built-in mesh is one object, whether it is
 * reached from code, through a primitive game object or by a resource path.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

using namespace engine;

namespace {
// A primitive with the corners of the box it must fill, in its own local units.
struct Shape {
    PrimitiveType type;
    Vector3 min, max;
};
} // namespace

TEST(Mesh, PrimitivesHaveTheDocumentedSizeAndClockwiseFrontFaces) {
    const Shape shapes[] = {
        {PrimitiveType::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveType::Capsule, {-0.5f, -1.f, -0.5f}, {0.5f, 1.f, 0.5f}},
        {PrimitiveType::Cylinder, {-0.5f, -1.f, -0.5f}, {0.5f, 1.f, 0.5f}},
        {PrimitiveType::Plane, {-5.f, 0.f, -5.f}, {5.f, 0.f, 5.f}},
        {PrimitiveType::Quad, {-0.5f, -0.5f, 0.f}, {0.5f, 0.5f, 0.f}},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(PrimitiveName(shape.type));
        auto mesh = Mesh::CreatePrimitive(shape.type);
        ASSERT_GT(mesh->triangleCount(), 0);
        // The loop below reads three indices at a time, so a stray index would make it run past
        // the end. The equal array sizes checked next let normals be read with vertex indices.
        ASSERT_EQ(mesh->triangles.size() % 3, 0u);
        ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
        ASSERT_EQ(mesh->uv.size(), mesh->vertices.size());
        EXPECT_TRUE(glm::all(glm::epsilonEqual(mesh->boundsMin(), shape.min, 1e-4f)));
        EXPECT_TRUE(glm::all(glm::epsilonEqual(mesh->boundsMax(), shape.max, 1e-4f)));
        int wrong = 0;
        for (size_t i = 0; i < mesh->triangles.size(); i += 3) {
            const auto a = mesh->triangles[i], b = mesh->triangles[i + 1],
                       c = mesh->triangles[i + 2];
            // Must come before the indices are used, since a bad one would read outside the vertex
            // array.
            ASSERT_LT(std::max({a, b, c}), mesh->vertices.size());
            const Vector3& pa = mesh->vertices[a];
            // The length of the cross product is twice the triangle's area, so a triangle with no
            // area gives a zero product and is counted as wrong too.
            const Vector3 face = Cross(mesh->vertices[b] - pa, mesh->vertices[c] - pa);
            // Clockwise seen from the front: Cross(b - a, c - a) points out along the normals.
            if (Dot(face, mesh->normals[a] + mesh->normals[b] + mesh->normals[c]) <= 0.f) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
        // Normals point outwards (away from the centre of the closed shapes, up for the plane).
        int inward = 0;
        for (size_t i = 0; i < mesh->vertices.size(); ++i) {
            // The closed shapes are centred on the origin, so a vertex's own position points
            // outwards. For the flat ones the position lies within the surface and its product
            // with the normal is 0, which would let flipped normals pass; they need a fixed
            // direction.
            const Vector3 away = shape.type == PrimitiveType::Plane  ? Vec3::up
                                 : shape.type == PrimitiveType::Quad ? Vec3::back
                                                                     : mesh->vertices[i];
            // The small margin lets rounding push a normal slightly past a right angle without
            // counting it.
            if (Dot(mesh->normals[i], away) < -1e-4f) ++inward;
        }
        EXPECT_EQ(inward, 0);
    }
}

TEST(Mesh, BuiltinMeshesAreSharedAndPrimitiveObjectsDrawThem) {
    Engine engine;
    Mesh* cube = Mesh::GetBuiltin(PrimitiveType::Cube);
    EXPECT_EQ(Mesh::GetBuiltin(PrimitiveType::Cube), cube);
    GameObject* go = CreatePrimitive(PrimitiveType::Cube);
    EXPECT_EQ(go->name, "Cube");
    EXPECT_EQ(go->GetComponent<MeshRenderer>()->mesh(), cube);

    Mesh custom;
    custom.vertices = {{0.f, 0.f, 0.f}, {0.f, 1.f, 0.f}, {1.f, 0.f, 0.f}};
    custom.triangles = {0, 1, 2};
    // The edges from the first vertex are (0, 1, 0) and (1, 0, 0), whose cross product is (0, 0,
    // -1), the direction of Vec3::back.
    custom.RecalculateNormals();
    EXPECT_TRUE(ApproxEqual(custom.normals[0], Vec3::back)); // clockwise seen from -Z
}

TEST(Mesh, SceneFilesNameTheBuiltinShapesByPath) {
    Engine engine;
    // Has to run before the first load by path, because it installs the loaders that know the
    // built-in names.
    RegisterRenderAssetLoaders();
    // Loaded first by path, then asked for from code: one shared mesh either way.
    Mesh* capsule = Resources::Load<Mesh>("builtin/Capsule");
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(Mesh::GetBuiltin(PrimitiveType::Capsule), capsule);
    EXPECT_FLOAT_EQ(capsule->boundsMax().y, 1.f);
    Mesh* cube = Mesh::GetBuiltin(PrimitiveType::Cube);
    EXPECT_EQ(Resources::Load<Mesh>("builtin/Cube"), cube);
    // The whole path must match, upper and lower case included: an unknown shape, an empty name, a
    // missing prefix and a lower-case name all give null.
    for (const char* path : {"builtin/Cone", "builtin/", "Cube", "builtin/cube"})
        EXPECT_EQ(Resources::Load<Mesh>(path), nullptr) << path;
}
