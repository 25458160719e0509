// Nav mesh cost on a 100 x 100 m level with 50 blocks: build time and path queries.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/engine/nav/Lcg.h"
#include "engine/nav/NavMesh.h"

namespace {

using engine::NavMesh;
using engine::NavMeshGeometry;
using engine::NavPath;
using engine::NavSurface;
using engine::Vector3;

using navbench::Lcg;

// Opposite corners of the ground, each 1 m in from both edges. MakeLevel keeps blocks away from
// these two points, so moving them also changes which blocks are accepted.
const Vector3 kFrom{1.f, 0.f, 1.f};
const Vector3 kTo{99.f, 0.f, 99.f};

NavMeshGeometry MakeLevel() {
    NavMeshGeometry g;
    // Centre -0.1 with a height of 0.2 puts the top of the ground at y = 0, the height of the
    // query points.
    g.AddBox({50.f, -0.1f, 50.f}, {100.f, 0.2f, 100.f}, NavSurface::Walkable);
    Lcg rng{12345u};
    int placed = 0;
    while (placed < 50) {
        const Vector3 center{rng.Range(5.f, 95.f), 1.f, rng.Range(5.f, 95.f)};
        const Vector3 size{rng.Range(1.f, 6.f), 2.f, rng.Range(1.f, 6.f)};
        const float yaw = rng.Range(0.f, 90.f);
        // A rejected block is drawn again without counting, so the loop still ends with exactly
        // 50. The distance includes the 1 m height of the centre: 8 m leaves about 7.9 m on the
        // ground, and a 6 x 6 block reaches at most 4.3 m from its centre.
        if (engine::Distance(center, kFrom) < 8.f || engine::Distance(center, kTo) < 8.f) continue;
        g.AddBox(center, size, engine::Euler(0.f, yaw, 0.f), NavSurface::Obstacle);
        ++placed;
    }
    return g;
}

// Built on the first call and then shared by the query benchmarks, which call this before their
// timed loops so that the build stays out of their results. A failed build throws, since there is
// no mesh to return a reference to.
NavMesh& Level() {
    static const std::unique_ptr<NavMesh> mesh = [] {
        std::string error;
        auto built = NavMesh::Build(MakeLevel(), {}, &error);
        if (!built) throw std::runtime_error(error);
        return built;
    }();
    return *mesh;
}

void BM_NavMeshBuild(benchmark::State& state) {
    // Made once, outside the loop, so the timing covers Build and the release of each mesh, not
    // the generation of boxes.
    const NavMeshGeometry level = MakeLevel();
    int tiles = 0, polygons = 0;
    for (auto _ : state) {
        auto mesh = NavMesh::Build(level, {}, nullptr);
        if (!mesh) {
            state.SkipWithError("build failed");
            return;
        }
        tiles = mesh->TileCount();
        polygons = mesh->PolygonCount();
        benchmark::DoNotOptimize(mesh.get());
    }
    state.counters["tiles"] = tiles;
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

void BM_NavFindPathCornerToCorner(benchmark::State& state) {
    NavMesh& mesh = Level();
    NavPath path;
    for (auto _ : state) {
        mesh.FindPath(kFrom, kTo, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    // Every iteration asks the same query, so checking the last path is enough.
    if (path.status != engine::NavPathStatus::Complete) state.SkipWithError("no complete path");
    state.counters["corners"] = static_cast<double>(path.corners.size());
    state.counters["length_m"] = NavMesh::PathLength(path);
}
BENCHMARK(BM_NavFindPathCornerToCorner)->Unit(benchmark::kMicrosecond);

// Random start and end points across the level, as many agents picking destinations would.
void BM_NavFindPathRandomPairs(benchmark::State& state) {
    NavMesh& mesh = Level();
    Lcg rng{777u};
    std::vector<std::pair<Vector3, Vector3>> pairs;
    while (pairs.size() < 256) {
        Vector3 a, b;
        // A pair is kept only if both samples succeed. When the first fails, the second is not
        // evaluated and draws no numbers.
        if (mesh.SamplePosition({rng.Range(0.f, 100.f), 0.f, rng.Range(0.f, 100.f)}, 1.f, &a) &&
            mesh.SamplePosition({rng.Range(0.f, 100.f), 0.f, rng.Range(0.f, 100.f)}, 1.f, &b))
            pairs.emplace_back(a, b);
    }
    NavPath path;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& [a, b] = pairs[i++ % pairs.size()];
        mesh.FindPath(a, b, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
}
BENCHMARK(BM_NavFindPathRandomPairs)->Unit(benchmark::kMicrosecond);

void BM_NavSamplePosition(benchmark::State& state) {
    NavMesh& mesh = Level();
    Lcg rng{99u};
    std::vector<Vector3> points(256);
    for (Vector3& p : points)
        p = {rng.Range(0.f, 100.f), 0.5f, rng.Range(0.f, 100.f)};
    Vector3 hit;
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(mesh.SamplePosition(points[i++ % points.size()], 2.f, &hit));
}
BENCHMARK(BM_NavSamplePosition)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
