/*
 * Turns triangle geometry into a tiled Detour nav mesh with Recast and answers path and
 * nearest-point queries on it. Build checks its input, runs BuildTile for each grid cell, then
 * sizes the Detour mesh from the tiles that came out non-empty and hands their data over. Queries
 * first snap points to polygons through Impl::Nearest and then work on polygon references.
 * FindPath writes to search state and buffers held in the Impl, so two searches on one NavMesh
 * must not run at the same time.
 */
#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

namespace engine {

namespace {

// ---- Tuning that does not depend on the agent ----------------------------------------------
constexpr float kMaxEdgeLength = 12.f;          // metres; long contour edges are split
constexpr float kMaxSimplificationError = 1.3f; // cells a contour may stray from the voxel border
constexpr int kMinRegionCells = 8 * 8;          // smaller islands are dropped
constexpr int kMergeRegionCells = 20 * 20;      // smaller regions merge into a neighbour
constexpr float kDetailSampleCells = 6.f;       // detail height sampling, in cells
constexpr float kDetailMaxErrorCells = 1.f;     // detail height error, in cell heights
constexpr int kMinTileCells = 16;
constexpr float kSurfaceLift = 0.5f;       // cells the voxelised surface sits above the real one
constexpr long kMaxGridTiles = 1L << 16;   // tiles scanned (an 8 km level at 32 m tiles)
constexpr unsigned kPolyRefIndexBits = 22; // 32-bit refs keep at least 10 salt bits
constexpr int kMaxSearchNodes = 4096;
constexpr int kMaxPathPolys = 2048;
constexpr unsigned short kWalkFlag = 1; // every polygon; the default filter skips flag 0
// One area id for all polygons keeps path cost equal to distance, as a fresh dtQueryFilter gives
// each area a cost of 1.
constexpr unsigned char kGroundArea = 0;

// Recast and Detour objects must go back through their own free functions, not delete. Passing the
// function as a template argument keeps the deleter stateless.
template <auto Free> struct RecastFree {
    template <class T> void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RecastFree<rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield, RecastFree<rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, RecastFree<rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RecastFree<rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, RecastFree<rcFreePolyMeshDetail>>;
using TileDataPtr = std::unique_ptr<unsigned char, RecastFree<dtFree>>;
using DetourMeshPtr = std::unique_ptr<dtNavMesh, RecastFree<dtFreeNavMesh>>;
using DetourQueryPtr = std::unique_ptr<dtNavMeshQuery, RecastFree<dtFreeNavMeshQuery>>;

// Keeps Recast's last error message so a failed build can say what went wrong.
class BuildContext : public rcContext {
public:
    // Logging has to be on, because rcContext forwards messages to doLog only while it is enabled.
    BuildContext() : rcContext(true) {}
    std::string lastError;

protected:
    // A later error replaces an earlier one; warnings and progress messages are dropped.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<std::size_t>(len));
    }
};

// One finished tile waiting to be added to the mesh. Null data marks an empty tile; otherwise this
// struct owns the data until addTile succeeds.
struct BuiltTile {
    int x = 0, y = 0;
    TileDataPtr data;
    int size = 0;
    int polygons = 0;
};

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Callers may pass a null error when they do not want the text.
void Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// Returns an empty string when the settings are usable, otherwise the first problem found.
std::string CheckSettings(const NavMeshBuildSettings& s) {
    const float values[] = {s.cellSize,      s.cellHeight,    s.agentHeight, s.agentRadius,
                            s.agentMaxClimb, s.agentMaxSlope, s.tileSize};
    // Runs before the range checks, since comparisons with NaN are false and would let it through
    // them.
    for (float v : values)
        if (!std::isfinite(v)) return "nav mesh settings contain a non-finite value";
    if (s.cellSize <= 0.f || s.cellHeight <= 0.f) return "nav mesh cell size must be positive";
    if (s.agentHeight <= 0.f) return "nav mesh agent height must be positive";
    if (s.agentRadius < 0.f || s.agentMaxClimb < 0.f)
        return "nav mesh agent radius and max climb must not be negative";
    if (s.agentMaxSlope < 0.f || s.agentMaxSlope >= 90.f)
        return "nav mesh max slope must be in [0, 90) degrees";
    // With 0.25 m cells the smallest accepted tile is 16 * 0.25 = 4 m.
    if (s.tileSize < s.cellSize * kMinTileCells)
        return "nav mesh tile size must span at least " + std::to_string(kMinTileCells) + " cells";
    if (!Finite(s.queryExtents) || s.queryExtents.x <= 0.f || s.queryExtents.y <= 0.f ||
        s.queryExtents.z <= 0.f)
        return "nav mesh query extents must be positive";
    return {};
}

// Proves what later code indexes without checks: one surface entry and three in-range indices per
// triangle. Returns an empty string on success.
std::string CheckGeometry(const NavMeshGeometry& g) {
    if (g.surfaces.empty()) return "nav mesh geometry has no triangles";
    if (g.indices.size() != g.surfaces.size() * 3)
        return "nav mesh geometry needs three indices per triangle";
    for (const Vector3& v : g.vertices)
        if (!Finite(v)) return "nav mesh geometry has a non-finite vertex";
    const int vertexCount = static_cast<int>(g.vertices.size());
    for (int index : g.indices)
        if (index < 0 || index >= vertexCount)
            return "nav mesh geometry index " + std::to_string(index) + " is out of range";
    // Stops early, since without a walkable triangle each tile would come out empty.
    if (std::none_of(g.surfaces.begin(), g.surfaces.end(),
                     [](NavSurface s) { return s == NavSurface::Walkable; }))
        return "nav mesh geometry has no walkable triangle";
    return {};
}

} // namespace

// ---- Mesh and query state ------------------------------------------------------------------
struct NavMesh::Impl {
    NavMeshBuildSettings settings;
    // Declared before query so that it is destroyed after it: the query keeps a raw pointer to
    // this mesh.
    DetourMeshPtr mesh;
    DetourQueryPtr query;
    dtQueryFilter filter;
    int tileCount = 0;
    int polygonCount = 0;
    // Scratch space for FindPath, allocated once and overwritten by each search.
    std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(kMaxPathPolys);
    // Three floats per corner. A path over N polygons crosses N - 1 edges, so a corner at each
    // edge plus start and end fit.
    std::vector<float> straight = std::vector<float>((kMaxPathPolys + 2) * 3);

    // The polygon nearest to p within the half extents, and the nearest point on it.
    dtPolyRef Nearest(const Vector3& p, const float* extents, float* nearest) const {
        const float at[3] = {p.x, p.y, p.z};
        dtPolyRef ref = 0;
        // Detour also reports success when the box holds no polygon and leaves the reference at 0,
        // so callers need to test only for 0.
        if (dtStatusFailed(query->findNearestPoly(at, extents, &filter, &ref, nearest))) return 0;
        return ref;
    }
};

// ---- Building ------------------------------------------------------------------------------
namespace {

// Everything one tile's build needs that is shared between tiles.
struct TileInput {
    // The references point at Build's argument and local vectors, so a TileInput must not outlive
    // that call.
    const NavMeshGeometry& geometry;
    const std::vector<float>& verts;         // x, y, z per vertex
    const std::vector<unsigned char>& areas; // Recast area per triangle
    const std::vector<float>& triBounds;     // min x, min z, max x, max z per triangle
    rcConfig config;                         // all but the bounds, which vary per tile
    float bmin[3];
    float bmax[3];
    int tileCells;
};

// Builds tile (tx, ty). An empty tile (nothing walkable in it) yields a tile without data.
bool BuildTile(const TileInput& in, int tx, int ty, BuildContext& ctx, BuiltTile& out,
               std::string& error) {
    // A copy, because the bounds set below differ per tile while the shared config stays
    // untouched.
    rcConfig cfg = in.config;
    const float tileWorld = static_cast<float>(in.tileCells) * cfg.cs;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // Each tile is built with a border that overlaps its neighbours, so erosion and regions see
    // the geometry beyond the edge. With 128 cells of 0.25 m and a 5-cell border, tile 1 spans
    // 30.75 to 65.25 m from the origin, which is the 138 cells in cfg.width.
    cfg.bmin[0] = in.bmin[0] + static_cast<float>(tx) * tileWorld - border;
    cfg.bmin[1] = in.bmin[1];
    cfg.bmin[2] = in.bmin[2] + static_cast<float>(ty) * tileWorld - border;
    cfg.bmax[0] = in.bmin[0] + static_cast<float>(tx + 1) * tileWorld + border;
    cfg.bmax[1] = in.bmax[1];
    cfg.bmax[2] = in.bmin[2] + static_cast<float>(ty + 1) * tileWorld + border;
    out.x = tx;
    out.y = ty;

    // Triangles touching the tile, with its border.
    std::vector<int> tris;
    // Parallel to tris: one area per three indices.
    std::vector<unsigned char> areas;
    bool anyWalkable = false;
    const int triangleCount = in.geometry.TriangleCount();
    for (int t = 0; t < triangleCount; ++t) {
        const float* b = &in.triBounds[static_cast<std::size_t>(t) * 4];
        // Compares x and z only, as a tile covers the full height. Triangles that just touch the
        // edge are kept.
        if (b[0] > cfg.bmax[0] || b[2] < cfg.bmin[0] || b[1] > cfg.bmax[2] || b[3] < cfg.bmin[2])
            continue;
        tris.insert(tris.end(), in.geometry.indices.begin() + t * 3,
                    in.geometry.indices.begin() + t * 3 + 3);
        areas.push_back(in.areas[static_cast<std::size_t>(t)]);
        // Unwalkable triangles are rasterised as well, since they still block space and limit head
        // room; they just cannot justify a tile alone.
        anyWalkable = anyWalkable || areas.back() != RC_NULL_AREA;
    }
    // Success with out.data left null, which Build takes as a tile to skip.
    if (!anyWalkable) return true;

    const int vertexCount = static_cast<int>(in.verts.size() / 3);
    HeightfieldPtr solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                             cfg.ch) ||
        !rcRasterizeTriangles(&ctx, in.verts.data(), vertexCount, tris.data(), areas.data(),
                              static_cast<int>(areas.size()), *solid, cfg.walkableClimb)) {
        error = "nav mesh rasterisation failed";
        return false;
    }
    // This filter can make spans walkable, such as kerbs within climbing height, so it runs before
    // the two that only take walkability away.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactPtr chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        error = "nav mesh compact heightfield failed";
        return false;
    }
    // The compact heightfield replaces it from here on, so its memory is freed before the next
    // stages allocate.
    solid.reset();
    // Order matters: erosion pulls walkable cells back from walls by the agent radius, the
    // distance field measures what is left, and regions grow from that field. Cells in the border
    // get no polygons, so neighbouring tiles do not overlap.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "nav mesh region build failed";
        return false;
    }

    ContoursPtr contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        error = "nav mesh contour build failed";
        return false;
    }
    // Erosion or the minimum region size can remove all the walkable cells; that is an empty tile,
    // not an error.
    if (contours->nconts == 0) return true;

    PolyMeshPtr pmesh(rcAllocPolyMesh());
    DetailPtr dmesh(rcAllocPolyMeshDetail());
    if (!pmesh || !dmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh) ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *dmesh)) {
        error = "nav mesh polygon build failed";
        return false;
    }
    if (pmesh->npolys == 0) return true;
    // Detour stores vertex indices in 16 bits and refuses this many, so the check gives a clearer
    // message than the failure further down.
    if (pmesh->nverts >= 0xffff) {
        error = "nav mesh tile has too many vertices; use smaller tiles";
        return false;
    }
    // Detail vertices are in world units and are lowered one by one. With 0.2 m cell height, a
    // floor at 0 lies in the layer from -0.1 to 0.1, is voxelised up to 0.1 and returns to 0 here.
    for (int i = 0; i < dmesh->nverts; ++i)
        dmesh->verts[i * 3 + 1] -= kSurfaceLift * cfg.ch;
    // The query filter accepts a polygon only if it shares a flag with the include mask, so
    // without this flag no search would find it.
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->flags[i] = kWalkFlag;
        pmesh->areas[i] = kGroundArea;
    }

    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Must be the same grid coordinates that placed the bounds above, as Detour finds neighbouring
    // tiles by them.
    params.tileX = tx;
    params.tileY = ty;
    params.tileLayer = 0;
    rcVcopy(params.bmin, pmesh->bmin);
    // Polygon vertices are stored as cell offsets from bmin, so moving the origin lowers them all
    // by the same half cell as the detail vertices.
    params.bmin[1] -= kSurfaceLift * cfg.ch;
    rcVcopy(params.bmax, pmesh->bmax);
    // Converted back from whole cells, so Detour gets the rounded sizes the tile was really built
    // with.
    params.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
    params.walkableRadius = static_cast<float>(cfg.walkableRadius) * cfg.cs;
    params.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The tree lets the nearest-polygon search skip most of a tile instead of testing its polygons
    // one by one.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "nav mesh tile data could not be created";
        return false;
    }
    // Detour allocated this block with dtAlloc, which is why TileDataPtr frees it with dtFree.
    out.data.reset(data);
    out.size = size;
    out.polygons = pmesh->npolys;
    return true;
}

} // namespace

// Returns null and describes the problem in error on failure; on success error is left as it was.
// Nothing is kept from a build that fails midway, since the smart pointers release it.
std::unique_ptr<NavMesh> NavMesh::Build(const NavMeshGeometry& geometry,
                                        const NavMeshBuildSettings& settings, std::string* error) {
    if (std::string problem = CheckSettings(settings); !problem.empty()) {
        Fail(error, std::move(problem));
        return nullptr;
    }
    if (std::string problem = CheckGeometry(geometry); !problem.empty()) {
        Fail(error, std::move(problem));
        return nullptr;
    }

    BuildContext ctx;
    const int vertexCount = static_cast<int>(geometry.vertices.size());
    const int triangleCount = geometry.TriangleCount();
    std::vector<float> verts;
    verts.reserve(geometry.vertices.size() * 3);
    for (const Vector3& v : geometry.vertices)
        verts.insert(verts.end(), {v.x, v.y, v.z});

    // Walkable triangles keep Recast's walkable area where their slope allows it.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), RC_NULL_AREA);
    std::vector<float> triBounds(static_cast<std::size_t>(triangleCount) * 4);
    for (int t = 0; t < triangleCount; ++t) {
        const int* tri = &geometry.indices[static_cast<std::size_t>(t) * 3];
        // Other triangles keep RC_NULL_AREA. The slope test uses the upward part of the normal, so
        // a walkable triangle wound to face down is left out too.
        if (geometry.surfaces[static_cast<std::size_t>(t)] == NavSurface::Walkable)
            rcMarkWalkableTriangles(&ctx, settings.agentMaxSlope, verts.data(), vertexCount, tri, 1,
                                    &areas[static_cast<std::size_t>(t)]);
        // Boxes are worked out once here because BuildTile tests each triangle against each tile.
        float* b = &triBounds[static_cast<std::size_t>(t) * 4];
        b[0] = b[2] = verts[static_cast<std::size_t>(tri[0]) * 3];
        b[1] = b[3] = verts[static_cast<std::size_t>(tri[0]) * 3 + 2];
        for (int k = 1; k < 3; ++k) {
            const float x = verts[static_cast<std::size_t>(tri[k]) * 3];
            const float z = verts[static_cast<std::size_t>(tri[k]) * 3 + 2];
            b[0] = std::min(b[0], x);
            b[1] = std::min(b[1], z);
            b[2] = std::max(b[2], x);
            b[3] = std::max(b[3], z);
        }
    }

    const float cs = settings.cellSize, ch = settings.cellHeight;
    TileInput in{geometry, verts, areas, triBounds, {}, {}, {}, 0};
    rcCalcBounds(verts.data(), vertexCount, in.bmin, in.bmax);
    in.bmax[1] += settings.agentHeight; // head room above the highest surface
    // Voxel layers run from half a cell below each multiple of cellHeight. A flat surface is
    // voxelised up to the next layer top, so a surface at a multiple of cellHeight ends half a
    // cell above itself, well clear of rounding; tiles are lowered by that half cell (see
    // BuildTile) and such surfaces come out at their exact height, others within half a cell.
    in.bmin[1] = (std::floor(in.bmin[1] / ch) - 0.5f) * ch;
    // Rounds down to whole cells, and later sizes use tileCells * cs rather than tileSize: 32 m
    // with 0.3 m cells gives 106 cells, so tiles are really 31.8 m wide.
    in.tileCells = static_cast<int>(settings.tileSize / cs);

    rcConfig& cfg = in.config;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = settings.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the voxel agent is not smaller or more
    // agile than the one asked for: with 0.2 m cells, a height of 1.9 becomes 10 cells and a climb
    // of 0.5 becomes 2. The 1e-4 keeps float noise in an exact multiple from adding or losing a
    // cell.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / ch - 1e-4f));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / ch + 1e-4f));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs - 1e-4f));
    cfg.maxEdgeLen = static_cast<int>(kMaxEdgeLength / cs);
    cfg.maxSimplificationError = kMaxSimplificationError;
    cfg.minRegionArea = kMinRegionCells;
    cfg.mergeRegionArea = kMergeRegionCells;
    // The largest polygon Detour can store; fewer, larger polygons make searches shorter.
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = in.tileCells;
    // Erosion reaches in from the edge by the radius, so the border must be wider than that; a
    // radius of 2 cells gives a border of 5.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.height = in.tileCells + cfg.borderSize * 2;
    cfg.detailSampleDist = kDetailSampleCells * cs;
    cfg.detailSampleMaxError = kDetailMaxErrorCells * ch;

    int gridW = 0, gridH = 0;
    rcCalcGridSize(in.bmin, in.bmax, cs, &gridW, &gridH);
    // Rounds up so the last, partly filled tile is included: 300 cells in 128-cell tiles make 3.
    // The minimum of 1 covers geometry with no extent along an axis.
    const int tilesW = std::max(1, (gridW + in.tileCells - 1) / in.tileCells);
    const int tilesH = std::max(1, (gridH + in.tileCells - 1) / in.tileCells);
    // Each grid tile scans the whole triangle list, so a few far-flung triangles could otherwise
    // make the build extremely slow.
    if (static_cast<long>(tilesW) * tilesH > kMaxGridTiles) {
        Fail(error, "nav mesh geometry spans too many tiles; raise tileSize or cellSize");
        return nullptr;
    }

    std::vector<BuiltTile> tiles;
    int maxTilePolys = 0;
    for (int ty = 0; ty < tilesH; ++ty) {
        for (int tx = 0; tx < tilesW; ++tx) {
            BuiltTile tile;
            std::string problem;
            if (!BuildTile(in, tx, ty, ctx, tile, problem)) {
                // BuildTile names the stage that failed; Recast's own message, if there was one,
                // adds the detail.
                if (!ctx.lastError.empty()) problem += ": " + ctx.lastError;
                Fail(error, std::move(problem));
                return nullptr;
            }
            // Empty tiles do not count towards the mesh's tile and polygon limits below.
            if (!tile.data) continue;
            maxTilePolys = std::max(maxTilePolys, tile.polygons);
            tiles.push_back(std::move(tile));
        }
    }
    if (tiles.empty()) {
        Fail(error, "nav mesh has no walkable area for an agent of this size");
        return nullptr;
    }

    // 32-bit polygon references split their bits between tile index, polygon index and salt.
    const unsigned maxTiles = std::bit_ceil(static_cast<unsigned>(tiles.size()));
    // Detour needs whole bits for each part, hence the powers of two. For example, 100 tiles round
    // to 128 (7 bits) and 900 polygons to 1024 (10 bits), 17 in total and within the 22 allowed.
    const unsigned maxPolys = std::bit_ceil(static_cast<unsigned>(maxTilePolys));
    if (std::countr_zero(maxTiles) + std::countr_zero(maxPolys) >
        static_cast<int>(kPolyRefIndexBits)) {
        Fail(error, "nav mesh has too many tiles or polygons per tile; raise tileSize or cellSize");
        return nullptr;
    }

    auto impl = std::make_unique<Impl>();
    impl->settings = settings;
    impl->mesh.reset(dtAllocNavMesh());
    impl->query.reset(dtAllocNavMeshQuery());
    dtNavMeshParams params;
    std::memset(&params, 0, sizeof(params));
    // Origin and tile size must match those used in BuildTile, or Detour would look for a position
    // in the wrong tile.
    rcVcopy(params.orig, in.bmin);
    params.tileWidth = static_cast<float>(in.tileCells) * cs;
    params.tileHeight = params.tileWidth;
    params.maxTiles = static_cast<int>(maxTiles);
    params.maxPolys = static_cast<int>(maxPolys);
    if (!impl->mesh || !impl->query || dtStatusFailed(impl->mesh->init(&params))) {
        Fail(error, "nav mesh could not be initialised");
        return nullptr;
    }
    // With DT_TILE_FREE_DATA the mesh frees the block itself. The pointer is released only after
    // addTile succeeds, so the block has exactly one owner on either outcome.
    for (BuiltTile& tile : tiles) {
        if (dtStatusFailed(
                impl->mesh->addTile(tile.data.get(), tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            Fail(error, "nav mesh tile could not be added");
            return nullptr;
        }
        (void)tile.data.release(); // owned by the mesh now
        impl->polygonCount += tile.polygons;
    }
    impl->tileCount = static_cast<int>(tiles.size());
    // The query stores the mesh's address. That stays valid when impl is moved into the NavMesh,
    // because the Impl itself does not move.
    if (dtStatusFailed(impl->query->init(impl->mesh.get(), kMaxSearchNodes))) {
        Fail(error, "nav mesh query could not be initialised");
        return nullptr;
    }
    impl->filter.setIncludeFlags(kWalkFlag);
    impl->filter.setExcludeFlags(0);
    return std::unique_ptr<NavMesh>(new NavMesh(std::move(impl)));
}

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl type.
NavMesh::~NavMesh() = default;

// ---- Queries -------------------------------------------------------------------------------
NavPath NavMesh::FindPath(const Vector3& start, const Vector3& end) {
    NavPath path;
    FindPath(start, end, path);
    return path;
}

void NavMesh::FindPath(const Vector3& start, const Vector3& end, NavPath& path) {
    // Cleared first, so each early return below leaves an Invalid path without corners. A caller
    // that reuses the same path keeps its allocated memory.
    path.status = NavPathStatus::Invalid;
    path.corners.clear();
    if (!Finite(start) || !Finite(end)) return;

    Impl& m = *impl_;
    const Vector3& e = m.settings.queryExtents;
    const float extents[3] = {e.x, e.y, e.z};
    float startPt[3], endPt[3];
    const dtPolyRef startRef = m.Nearest(start, extents, startPt);
    const dtPolyRef endRef = m.Nearest(end, extents, endPt);
    // Either point being farther from the mesh than the query extents means no path at all, not a
    // partial one.
    if (!startRef || !endRef) return;

    int polyCount = 0;
    const dtStatus found = m.query->findPath(startRef, endRef, startPt, endPt, &m.filter,
                                             m.polys.data(), &polyCount, kMaxPathPolys);
    if (dtStatusFailed(found) || polyCount == 0) return;

    // Detour flags a partial result, but a path cut short by the buffer ends elsewhere too.
    const dtPolyRef last = m.polys[static_cast<std::size_t>(polyCount - 1)];
    const bool partial = dtStatusDetail(found, DT_PARTIAL_RESULT) || last != endRef;
    // For a partial path the wanted end lies outside the last polygon, so the target moves to the
    // point of that polygon closest to it.
    float target[3] = {endPt[0], endPt[1], endPt[2]};
    if (partial && dtStatusFailed(m.query->closestPointOnPoly(last, endPt, target, nullptr)))
        return;

    int cornerCount = 0;
    // Pulls the polygon corridor tight into corner points. The first is the snapped start, not the
    // raw one, and the last is the target.
    const dtStatus straight = m.query->findStraightPath(
        startPt, target, m.polys.data(), polyCount, m.straight.data(), nullptr, nullptr,
        &cornerCount, static_cast<int>(m.straight.size() / 3));
    if (dtStatusFailed(straight) || cornerCount == 0) return;

    path.corners.reserve(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) {
        const float* c = &m.straight[static_cast<std::size_t>(i) * 3];
        path.corners.emplace_back(c[0], c[1], c[2]);
    }
    // Set last, so a status other than Invalid guarantees at least one corner.
    path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

// Finds the mesh point nearest to p within maxDistance. On failure hit is left untouched.
bool NavMesh::SamplePosition(const Vector3& p, float maxDistance, Vector3* hit) {
    if (!Finite(p) || !std::isfinite(maxDistance) || maxDistance <= 0.f) return false;
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    float nearest[3];
    if (!impl_->Nearest(p, extents, nearest)) return false;
    const Vector3 point{nearest[0], nearest[1], nearest[2]};
    // The search box reaches farther at its corners than the radius: with maxDistance 1, a point
    // offset by 0.8 in x and z is in the box but about 1.13 away, so it is rejected.
    if (Distance(point, p) > maxDistance) return false;
    if (hit) *hit = point;
    return true;
}

float NavMesh::PathLength(const NavPath& path) {
    float length = 0.f;
    // Starting at 1 makes paths with no corner or one corner come out as 0 without a special case.
    for (std::size_t i = 1; i < path.corners.size(); ++i)
        length += Distance(path.corners[i - 1], path.corners[i]);
    return length;
}

// ---- Inspection ----------------------------------------------------------------------------
const NavMeshBuildSettings& NavMesh::settings() const {
    // The values as passed to Build, not the sizes rounded to whole cells.
    return impl_->settings;
}
int NavMesh::TileCount() const {
    return impl_->tileCount;
}
int NavMesh::PolygonCount() const {
    // Summed over the tiles as they were added, so it covers the whole mesh.
    return impl_->polygonCount;
}

} // namespace engine
