#include "engine/nav/NavMeshService.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavWalkable.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Corner i of a box sits at (±x, ±y, ±z) with bit 0 = +x, bit 1 = +y, bit 2 = +z. Each face
// lists its corners so that (q0, q1, q2) and (q0, q2, q3) wind outwards in the box's own frame.
constexpr std::array<std::array<int, 4>, 6> kBoxFaceCorners{{
    {2, 6, 7, 3}, // +y
    {0, 1, 5, 4}, // -y
    {1, 3, 7, 5}, // +x
    {0, 4, 6, 2}, // -x
    {4, 5, 7, 6}, // +z
    {0, 2, 3, 1}, // -z
}};

// A face counts as looking upwards when its normal has any clear upward component; the build's
// slope limit then decides whether it is walked on.
constexpr float kUpwardNormal = 1e-4f;

// The box of half extents `half` around `center` in the frame `toWorld` (any affine matrix:
// rotation, non-uniform and mirrored scale, skew), as 12 triangles wound outwards in world space.
void AddBox(NavMeshGeometry& g, const Matrix4x4& toWorld, const Vector3& center,
            const Vector3& half, NavArea area) {
    const int base = static_cast<int>(g.vertices.size());
    for (int i = 0; i < 8; ++i) {
        const Vector3 local{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                            (i & 4) ? half.z : -half.z};
        g.vertices.push_back(MultiplyPoint(toWorld, center + local));
    }
    // A mirroring matrix turns the winding inside out.
    const bool mirrored = glm::determinant(glm::mat3(toWorld)) < 0.f;
    for (const auto& q : kBoxFaceCorners) {
        for (const auto& tri : {std::array<int, 3>{q[0], q[1], q[2]}, {q[0], q[2], q[3]}}) {
            const int a = base + tri[0];
            const int b = base + (mirrored ? tri[2] : tri[1]);
            const int c = base + (mirrored ? tri[1] : tri[2]);
            g.indices.insert(g.indices.end(), {a, b, c});
            const Vector3 normal =
                Cross(g.vertices[b] - g.vertices[a], g.vertices[c] - g.vertices[a]);
            const bool up =
                area == NavArea::Walkable && normal.y > kUpwardNormal * Magnitude(normal);
            g.surfaces.push_back(up ? NavSurface::Walkable : NavSurface::Obstacle);
        }
    }
}

// Boxes exactly, through the whole transform chain; spheres and capsules as the boxes around
// them, as the physics places and scales them.
void AddCollider(NavMeshGeometry& g, const Collider& collider, NavArea area) {
    const Transform& t = collider.transform();
    const ShapeSpec form = collider.shapeSpec();
    if (form.kind == ShapeSpec::Kind::Box) {
        AddBox(g, t.localToWorldMatrix(), form.center, glm::abs(form.size) * 0.5f, area);
        return;
    }
    const ColliderShape shape = collider.worldShape();
    Vector3 half{shape.radius, shape.radius, shape.radius};
    if (form.kind == ShapeSpec::Kind::Capsule) half[shape.axis] += shape.halfSegment;
    AddBox(g, TRS(shape.position, shape.rotation, Vec3::one), Vec3::zero, half, area);
}

} // namespace

// ---- Access --------------------------------------------------------------------------------
NavMeshService& NavMeshService::Current() {
    return Engine::Current().GetService<NavMeshService>();
}

NavMeshService::NavMeshService(Engine& engine) : engine_(engine) {}

NavMeshService::~NavMeshService() {
    for (NavMeshAgent* agent : agents_) {
        agent->OnNavMeshDropped();
        agent->service_ = nullptr;
    }
}

// ---- The mesh ------------------------------------------------------------------------------
NavMesh* NavMeshService::navMesh() {
    if (!built_) Build();
    return mesh_.get();
}

bool NavMeshService::Rebuild() {
    Build();
    // Index loop: an agent's placement never registers or unregisters agents, but stay safe.
    for (std::size_t i = 0; i < agents_.size(); ++i)
        agents_[i]->OnNavMeshRebuilt(mesh_.get());
    return mesh_ != nullptr;
}

void NavMeshService::Build() {
    built_ = true;
    ++buildCount_;
    NavMeshGeometry geometry;
    CollectGeometry(geometry);
    std::string error;
    // Agents on the old mesh only ever get a new one from Rebuild: they never use the old again.
    mesh_ = NavMesh::Build(geometry, settings, &error);
    if (mesh_) {
        error_.clear();
        return;
    }
    error_ = error.empty() ? "the build failed" : error;
    Debug::LogError("Navigation: no nav mesh for scene '" + engine_.activeScene().name() +
                    "': " + error_);
}

void NavMeshService::CollectGeometry(NavMeshGeometry& geometry) {
    detail::ForEachLiveObject(false, [&](GameObject& go) {
        for (Collider* collider : go.GetComponents<Collider>()) {
            if (!collider->enabled || collider->isTrigger) continue;
            if (dynamic_cast<CharacterController*>(collider)) continue;
            if (go.GetComponentInParent<Rigidbody>() || go.GetComponentInParent<NavMeshAgent>())
                continue;
            const NavWalkable* marker = go.GetComponentInParent<NavWalkable>();
            AddCollider(geometry, *collider, marker ? marker->area : NavArea::NotWalkable);
        }
        return true;
    });
}

// ---- Agents --------------------------------------------------------------------------------
void NavMeshService::Register(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end())
        agents_.push_back(&agent);
}

void NavMeshService::Unregister(NavMeshAgent& agent) {
    const auto it = std::find(agents_.begin(), agents_.end(), &agent);
    if (it == agents_.end()) return;
    *it = agents_.back();
    agents_.pop_back();
}

void NavMeshService::OnSceneUnloading(Scene&) {
    for (NavMeshAgent* agent : agents_)
        agent->OnNavMeshDropped();
    mesh_.reset();
    built_ = false;
    error_.clear();
}

} // namespace engine
