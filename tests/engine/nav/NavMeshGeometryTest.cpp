/*
 * Checks the triangle soup that a nav mesh is built from: vertices, indices in groups of three,
 * and one surface kind for each triangle. Shapes are appended to a geometry that already holds
 * something, so an index that was not shifted past the earlier vertices is caught. The rest
 * concerns winding, because a triangle's normal decides whether it can be ground.
 */
#include "engine/nav/NavMeshGeometry.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace {

using engine::NavMeshGeometry;
using engine::NavSurface;
using engine::Quaternion;
using engine::Vector3;

// One box to test. The name becomes the suffix of the test's name, so it must be unique and made
// of letters, digits or underscores.
struct BoxCase {
    const char* name;
    Quaternion rotation;
    NavSurface surface;
};

class NavMeshGeometryBox : public testing::TestWithParam<BoxCase> {};

// Every face is wound outwards, and a walkable box offers exactly its upward-looking faces.
TEST_P(NavMeshGeometryBox, FacesPointOutwardsAndOnlyUpperFacesAreWalkable) {
    const BoxCase& c = GetParam();
    const Vector3 center{3.f, 1.f, -2.f};
    const Vector3 size{2.f, 1.f, 4.f};
    NavMeshGeometry g;
    g.AddTriangle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, NavSurface::Obstacle); // shifts the indices
    g.AddBox(center, size, c.rotation, c.surface);

    // The box shares its 8 corners among all faces and adds 6 x 2 = 12 triangles; the loose
    // triangle accounts for the 3 and the 1.
    ASSERT_EQ(g.vertices.size(), 3u + 8u);
    ASSERT_EQ(g.TriangleCount(), 1 + 12);
    // Starts past the loose triangle. Turning each corner back into the box's own frame must give
    // plus or minus half the size: 1, 0.5 and 2.
    for (std::size_t v = 3; v < g.vertices.size(); ++v) {
        const Vector3 local = engine::Rotate(engine::Inverse(c.rotation), g.vertices[v] - center);
        EXPECT_NEAR(std::abs(local.x), 1.f, 1e-5f);
        EXPECT_NEAR(std::abs(local.y), 0.5f, 1e-5f);
        EXPECT_NEAR(std::abs(local.z), 2.f, 1e-5f);
    }
    int walkable = 0;
    for (int t = 1; t < g.TriangleCount(); ++t) {
        Vector3 centroid{0.f};
        for (int k = 0; k < 3; ++k) {
            const int index = g.indices[static_cast<std::size_t>(t * 3 + k)];
            // Indices 0 to 2 belong to the loose triangle, so a smaller value here means the box's
            // indices were not shifted.
            ASSERT_GE(index, 3);
            centroid += g.vertices[static_cast<std::size_t>(index)] / 3.f;
        }
        const Vector3 n = g.TriangleNormal(t);
        // A box is convex, so the vector from its centre to a face points to the same side as that
        // face's outward normal.
        EXPECT_GT(engine::Dot(n, centroid - center), 0.f) << "triangle " << t << " faces inwards";
        const bool offered = g.surfaces[static_cast<std::size_t>(t)] == NavSurface::Walkable;
        // The threshold keeps upright sides, whose normal has y = 0 apart from rounding, out of
        // the walkable set.
        EXPECT_EQ(offered, c.surface == NavSurface::Walkable && n.y > 1e-3f) << "triangle " << t;
        walkable += offered;
    }
    // Only a lower bound, as the number depends on the pose: 2 triangles when upright, 6 when the
    // box is tilted about two axes and three faces look up.
    if (c.surface == NavSurface::Walkable) {
        EXPECT_GE(walkable, 2); // at least the top
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, NavMeshGeometryBox,
    testing::Values(
        BoxCase{"UprightWalkable", engine::Identity(), NavSurface::Walkable},
        BoxCase{"UprightObstacle", engine::Identity(), NavSurface::Obstacle},
        BoxCase{"YawedWalkable", engine::Euler(0.f, 30.f, 0.f), NavSurface::Walkable},
        BoxCase{"TiltedWalkable", engine::Euler(20.f, 15.f, 10.f), NavSurface::Walkable},
        BoxCase{"UpsideDownWalkable", engine::Euler(180.f, 0.f, 0.f), NavSurface::Walkable}),
    [](const testing::TestParamInfo<BoxCase>& param) { return param.param.name; });

// Uses the overload without a rotation. The 2 m cube is centred on the origin, so its top is at y
// = 1.
TEST(NavMeshGeometry, UprightWalkableBoxOffersOnlyItsTopFacingUp) {
    NavMeshGeometry g;
    g.AddBox({0.f, 0.f, 0.f}, {2.f, 2.f, 2.f}, NavSurface::Walkable);
    for (int t = 0; t < g.TriangleCount(); ++t) {
        if (g.surfaces[static_cast<std::size_t>(t)] != NavSurface::Walkable) continue;
        EXPECT_NEAR(g.TriangleNormal(t).y, 1.f, 1e-6f);
        for (int k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(g.vertices[static_cast<std::size_t>(g.indices[t * 3 + k])].y, 1.f);
    }
    EXPECT_EQ(std::count(g.surfaces.begin(), g.surfaces.end(), NavSurface::Walkable), 2);
}

TEST(NavMeshGeometry, AddMeshOffsetsIndicesPastExistingVertices) {
    NavMeshGeometry g;
    g.AddBox({0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, NavSurface::Obstacle);
    // Listed so that both triangles have a normal of +y; swapping two corners would turn them to
    // face down.
    const Vector3 quad[] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
    const int tris[] = {0, 1, 2, 0, 2, 3};
    g.AddMesh(quad, tris, NavSurface::Walkable);

    ASSERT_EQ(g.TriangleCount(), 14);
    // The box holds vertices 0 to 7 and triangles 0 to 11. The quad's first index becomes 0 + 8 =
    // 8 and its last 3 + 8 = 11.
    EXPECT_EQ(g.indices[12 * 3], 8);
    EXPECT_EQ(g.indices[13 * 3 + 2], 11);
    EXPECT_EQ(g.surfaces[12], NavSurface::Walkable);
    EXPECT_EQ(g.surfaces[11], NavSurface::Obstacle);
    EXPECT_NEAR(g.TriangleNormal(13).y, 1.f, 1e-6f);
}

} // namespace
