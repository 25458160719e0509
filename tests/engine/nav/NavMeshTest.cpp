/*
 * Tests the nav mesh without an engine or scene: geometry is put together by hand or by the shared
 * scene helpers, built into a mesh, and queried directly. The building half covers what counts as
 * walkable, how floor edges are pulled in, and which input is rejected with which message. The
 * path half covers complete, partial and invalid results. A failed build gives a null mesh, so
 * tests assert on the pointer before they query it.
 */
#include "engine/nav/NavMesh.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "tests/engine/nav/NavTestScenes.h"

namespace {

using engine::NavMesh;
using engine::NavMeshBuildSettings;
using engine::NavMeshGeometry;
using engine::NavPath;
using engine::NavPathStatus;
using engine::NavSurface;
using engine::Vector3;
using namespace navtest;

float HorizontalDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// ---- Building ------------------------------------------------------------------------------

// Recast only walks on triangles whose normal points up: the same floor wound the other way has
// no walkable area at all.
TEST(NavMesh, FloorWalkableOnlyWhenWoundUpwards) {
    // With a, b, c in this order the normal is +y. The second half of the test swaps the last two
    // corners of each triangle, which covers the same square but faces down.
    const Vector3 a{0, 0, 0}, b{0, 0, 10}, c{10, 0, 10}, d{10, 0, 0};
    NavMeshGeometry up;
    up.AddTriangle(a, b, c, NavSurface::Walkable);
    up.AddTriangle(a, c, d, NavSurface::Walkable);
    // Confirms the premise about winding first, so a wrong normal is not mistaken for a failure in
    // the build.
    ASSERT_GT(up.TriangleNormal(0).y, 0.f);
    auto mesh = BuildOrFail(up);
    ASSERT_NE(mesh, nullptr);
    Vector3 hit;
    ASSERT_TRUE(mesh->SamplePosition({5.f, 0.5f, 5.f}, 1.f, &hit));
    EXPECT_NEAR(hit.y, 0.f, 1e-3f);

    NavMeshGeometry down;
    down.AddTriangle(a, c, b, NavSurface::Walkable);
    down.AddTriangle(a, d, c, NavSurface::Walkable);
    std::string error;
    EXPECT_EQ(NavMesh::Build(down, {}, &error), nullptr);
    EXPECT_NE(error.find("no walkable area"), std::string::npos) << error;
}

// Besides the height of the floor this checks the limits of SamplePosition(): how far from the
// real edge it lands, and that it gives up beyond the distance allowed.
TEST(NavMesh, BoxFloorIsWalkableOnItsTopAndEroded) {
    NavMeshGeometry g;
    AddFloor(g, {0.f, 0.f, 10.f, 10.f}, 1.f);
    auto mesh = BuildOrFail(g);
    ASSERT_NE(mesh, nullptr);
    Vector3 hit;
    ASSERT_TRUE(mesh->SamplePosition({5.f, 1.f, 5.f}, 0.5f, &hit));
    EXPECT_NEAR(hit.y, 1.f, 1e-3f) << "a surface on the voxel grid keeps its exact height";
    EXPECT_NEAR(HorizontalDistance(hit, {5.f, 1.f, 5.f}), 0.f, 1e-3f);
    // The edge is pulled in by the agent radius, rounded up to cells, plus the ledge cell.
    ASSERT_TRUE(mesh->SamplePosition({0.f, 1.f, 5.f}, 2.f, &hit));
    EXPECT_GE(hit.x, 0.5f);
    EXPECT_LE(hit.x, 0.9f);
    // A negative distance finds nothing, even for a point exactly on the floor.
    EXPECT_FALSE(mesh->SamplePosition({5.f, 1.f, 5.f}, -1.f, &hit));
    EXPECT_FALSE(mesh->SamplePosition({5.f, 4.f, 5.f}, 2.f, &hit)) << "3 m above the floor";
}

// A floor with a ramp rising from its far edge: walked up within the max slope, blocked beyond.
TEST(NavMesh, RampWalkableOnlyWithinMaxSlope) {
    for (float degrees : {30.f, 60.f}) {
        SCOPED_TRACE(degrees);
        // Over 8 m the ramp rises about 4.62 m at 30 degrees and 13.86 m at 60.
        const float length = 8.f, rise = length * std::tan(degrees * engine::kDeg2Rad);
        NavMeshGeometry g;
        AddFloor(g, {0.f, 0.f, 6.f, 10.f});
        // The ramp's lower edge is the floor's edge at z = 10 and y = 0, so there is no step that
        // could block the way instead of the slope.
        g.AddTriangle({0.f, 0.f, 10.f}, {0.f, rise, 10.f + length}, {6.f, rise, 10.f + length},
                      NavSurface::Walkable);
        g.AddTriangle({0.f, 0.f, 10.f}, {6.f, rise, 10.f + length}, {6.f, 0.f, 10.f},
                      NavSurface::Walkable);
        // The build succeeds for both angles because the flat floor is walkable by itself; whether
        // the ramp was accepted shows only when it is sampled.
        auto mesh = BuildOrFail(g);
        ASSERT_NE(mesh, nullptr);
        // At 60 degrees this point is 6.93 m up, far beyond the 0.5 m search from the floor, so a
        // hit has to be on the ramp.
        const Vector3 halfway{3.f, rise * 0.5f, 10.f + length * 0.5f};
        Vector3 hit;
        const bool onRamp = mesh->SamplePosition(halfway, 0.5f, &hit);
        EXPECT_EQ(onRamp, degrees < 45.f);
        if (onRamp) {
            // The tolerance is wider than on flat ground, since the mesh follows a slope only
            // approximately.
            EXPECT_NEAR(hit.y, halfway.y, 0.3f);
            const NavPath path = mesh->FindPath({3.f, 0.f, 2.f}, halfway);
            EXPECT_EQ(path.status, NavPathStatus::Complete);
        }
    }
}

// Each case spoils one thing in otherwise valid input. Checking the message as well as the null
// result makes sure the build was refused for that reason and not for another.
TEST(NavMesh, BuildRejectsUnusableInput) {
    // Returns a fresh floor on each call, so damage done for one case does not carry over to the
    // next.
    auto floor = [] {
        NavMeshGeometry g;
        AddFloor(g, {0.f, 0.f, 10.f, 10.f});
        return g;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        NavMeshGeometry geometry;
        NavMeshBuildSettings settings;
        const char* message;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", NavMeshGeometry{}, {}, "no triangles"});
    {
        NavMeshGeometry g = floor();
        g.indices[5] = 99;
        cases.push_back({"index out of range", g, {}, "out of range"});
        g = floor();
        g.indices[5] = -1;
        cases.push_back({"negative index", g, {}, "out of range"});
        g = floor();
        // Leaves a count that is not a multiple of three, so the last triangle is incomplete.
        g.indices.pop_back();
        cases.push_back({"index count", g, {}, "three indices"});
        g = floor();
        g.vertices[2].y = nan;
        cases.push_back({"nan vertex", g, {}, "non-finite"});
    }
    {
        NavMeshGeometry g;
        // The triangles are valid but none is marked walkable, which is reported separately from
        // ground that is marked and then lost during the build, as in the next case.
        AddWall(g, {0.f, 0.f, 10.f, 10.f});
        cases.push_back({"only obstacles", g, {}, "no walkable triangle"});
        NavMeshBuildSettings s;
        s.agentRadius = 6.f; // eroding the 10 m floor by 6 m from each side leaves nothing
        cases.push_back({"nothing walkable for the agent", floor(), s, "no walkable area"});
    }
    NavMeshBuildSettings zeroCell;
    zeroCell.cellSize = 0.f;
    cases.push_back({"zero cell size", floor(), zeroCell, "cell size"});
    NavMeshBuildSettings slope;
    slope.agentMaxSlope = 90.f;
    cases.push_back({"vertical slope", floor(), slope, "slope"});
    NavMeshBuildSettings tiny;
    tiny.tileSize = 1.f;
    cases.push_back({"tiny tiles", floor(), tiny, "tile size"});
    NavMeshBuildSettings extents;
    // Only the vertical extent is zero; one flat side is enough for the settings to be refused.
    extents.queryExtents.y = 0.f;
    cases.push_back({"flat query box", floor(), extents, "extents"});

    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(NavMesh::Build(c.geometry, c.settings, &error), nullptr) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
}

// ---- Paths ---------------------------------------------------------------------------------

TEST(NavMesh, PathGoesAroundObstacle) {
    auto mesh = BuildCourse();
    ASSERT_NE(mesh, nullptr);
    const NavPath path = mesh->FindPath(kStart, kEnd);

    ASSERT_EQ(path.status, NavPathStatus::Complete);
    // Two corners would be a straight line through the block, so a way round needs at least one in
    // between.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_LT(HorizontalDistance(path.corners.front(), kStart), 1e-3f);
    EXPECT_LT(HorizontalDistance(path.corners.back(), kEnd), 1e-3f);

    const float straight = engine::Distance(kStart, kEnd);
    const float length = NavMesh::PathLength(path);
    // The lower bound rules out a path through the block, the upper one a needlessly long detour.
    EXPECT_GT(length, straight + 2.f);
    EXPECT_LT(length, straight * 1.4f);
    // The legs are added up here independently to check PathLength() at the end.
    float sum = 0.f;
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        sum += engine::Distance(path.corners[i - 1], path.corners[i]);
        // Sample each leg: it keeps clear of the block by most of the agent radius.
        for (int k = 0; k <= 20; ++k) {
            // k runs from 0 to 20, so both ends of the leg are sampled along with the points
            // between them.
            const Vector3 p = engine::Lerp(path.corners[i - 1], path.corners[i], k / 20.f);
            EXPECT_FALSE(kBlock.Contains(p, 0.3f)) << "leg " << i << " at " << p.x << ", " << p.z;
            EXPECT_NEAR(p.y, 0.f, 1e-3f);
        }
    }
    EXPECT_NEAR(length, sum, 1e-4f);
}

TEST(NavMesh, UnreachableEndGivesPartialPathToClosestPoint) {
    auto mesh = BuildIslands();
    ASSERT_NE(mesh, nullptr);
    const Vector3 start{2.f, 0.f, 5.f};
    const Vector3 onIsland{35.f, 0.f, 5.f};
    Vector3 hit;
    // Shows that the target is a valid place, which leaves the gap between the floors as the only
    // cause of the partial result.
    ASSERT_TRUE(mesh->SamplePosition(onIsland, 0.5f, &hit)) << "the target itself is on the mesh";

    const NavPath path = mesh->FindPath(start, onIsland);
    ASSERT_EQ(path.status, NavPathStatus::Partial);
    ASSERT_GE(path.corners.size(), 2u);
    // Closest reachable point: the near floor's edge facing the island, where the mesh itself
    // says the edge is.
    Vector3 edge;
    // Sampled from the floor's nominal edge at x = 20. The mesh ends a little before it, so the
    // expected end point is taken from the mesh instead of being a fixed number.
    ASSERT_TRUE(mesh->SamplePosition({20.f, 0.f, 5.f}, 1.5f, &edge));
    EXPECT_GT(edge.x, 19.f);
    EXPECT_LT(HorizontalDistance(path.corners.back(), edge), 0.05f);
    for (const Vector3& c : path.corners)
        EXPECT_TRUE(kNearFloor.Contains(c)) << c.x;
    // Start and edge share z = 5, so the path is a straight line and its length is just the
    // difference in x.
    EXPECT_NEAR(NavMesh::PathLength(path), edge.x - start.x, 0.05f);

    // Reaching the island from on it is fine.
    EXPECT_EQ(mesh->FindPath({32.f, 0.f, 2.f}, onIsland).status, NavPathStatus::Complete);
}

TEST(NavMesh, PointsOffTheMeshGiveInvalidPath) {
    auto mesh = BuildCourse();
    ASSERT_NE(mesh, nullptr);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Vector3 start, end;
    };
    // In each case one end is off the mesh and the other is good, so both ends are shown to be
    // checked. The NaN case must give the same invalid result as a point that is far away.
    const Case cases[] = {
        {"start far away", {60.f, 0.f, 60.f}, kEnd},
        {"start high above", {2.f, 10.f, 10.f}, kEnd},
        {"start beyond the extents", {2.f, 0.f, -3.f}, kEnd},
        {"end far away", kStart, {-40.f, 0.f, 10.f}},
        {"nan start", {nan, 0.f, 0.f}, kEnd},
    };
    for (const Case& c : cases) {
        const NavPath path = mesh->FindPath(c.start, c.end);
        EXPECT_EQ(path.status, NavPathStatus::Invalid) << c.name;
        // An invalid path has no corners, and PathLength() accepts that and returns 0.
        EXPECT_TRUE(path.corners.empty()) << c.name;
        EXPECT_EQ(NavMesh::PathLength(path), 0.f) << c.name;
    }
    // Just outside the eroded edge but within the extents still snaps onto the mesh.
    EXPECT_EQ(mesh->FindPath({2.f, 0.f, -1.f}, kEnd).status, NavPathStatus::Complete);
}

TEST(NavMesh, FindPathReusesThePathItIsGiven) {
    auto mesh = BuildCourse();
    ASSERT_NE(mesh, nullptr);
    // The same object goes through a long path, an invalid one and a short one, so corners left
    // over from an earlier call would show.
    NavPath path;
    mesh->FindPath(kStart, kEnd, path);
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    mesh->FindPath({60.f, 0.f, 60.f}, kEnd, path);
    EXPECT_EQ(path.status, NavPathStatus::Invalid);
    EXPECT_TRUE(path.corners.empty());
    mesh->FindPath({3.f, 0.f, 3.f}, {5.f, 0.f, 3.f}, path);
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    // Exactly the two end points remain, and the length is 5 - 3 = 2 m.
    EXPECT_EQ(path.corners.size(), 2u);
    EXPECT_NEAR(NavMesh::PathLength(path), 2.f, 1e-3f);
}

// A 100 x 100 m level spans several tiles at the default settings, and the single-tile build at
// 0.2 m cells must still fit the mesh format; both give the same straight crossing.
TEST(NavMesh, LargeFloorCrossesTiles) {
    NavMeshGeometry g;
    AddFloor(g, {0.f, 0.f, 100.f, 100.f});
    for (float tileSize : {32.f, 128.f}) {
        NavMeshBuildSettings s;
        s.tileSize = tileSize;
        auto mesh = BuildOrFail(g, s);
        ASSERT_NE(mesh, nullptr);
        // 100 / 32 is 3.125, so 4 tiles are needed along each side and 4 x 4 = 16 in all; one 128
        // m tile covers the whole floor.
        EXPECT_EQ(mesh->TileCount(), tileSize < 100.f ? 16 : 1) << tileSize;
        // The ends are 1 m in from the floor's edges, which keeps them inside the pulled-in
        // border, so snapping does not shift them and alter the length.
        const Vector3 from{1.f, 0.f, 1.f}, to{99.f, 0.f, 99.f};
        const NavPath path = mesh->FindPath(from, to);
        ASSERT_EQ(path.status, NavPathStatus::Complete) << tileSize;
        // The diagonal is about 138.6 m. Crossing tile borders must not add corners that bend the
        // path by more than 0.05 m in total.
        EXPECT_NEAR(NavMesh::PathLength(path), engine::Distance(from, to), 0.05f) << tileSize;
    }
}

} // namespace
