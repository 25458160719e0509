#pragma once
// NavMeshService: the nav mesh of the loaded scene, built from its static colliders, and the
// agents standing on it.
//
// The mesh is built lazily: the first time an agent needs it after a scene became active
// (usually when the scene's first agent is enabled, after every object of the scene exists).
// It is dropped when the scene unloads. Colliders added or moved after the build are not seen
// until Rebuild(). Which colliders count, and how, is described in NavWalkable.h; boxes are
// taken exactly (rotation and scale included), spheres and capsules as their bounding boxes.
//
// A failed build (no walkable collider, unusable settings) is logged once, as an error; agents
// are then off the mesh and their paths invalid, and no build is tried again until Rebuild() or
// the next scene.
//
// Sections: access · the mesh · agents (used by NavMeshAgent).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshGeometry.h"

namespace engine {

class NavMeshAgent;

class NavMeshService final : public EngineService {
public:
    // ---- Access --------------------------------------------------------------------------------
    // The service of the current engine, created on first use.
    static NavMeshService& Current();
    explicit NavMeshService(Engine& engine);
    ~NavMeshService() override;

    // Voxel and agent size of the builds; changes take effect at the next build.
    NavMeshBuildSettings settings;

    // ---- The mesh ------------------------------------------------------------------------------
    // The current scene's mesh, built on first use; null when the build failed.
    NavMesh* navMesh();
    // Called by tests and content tools after changing the level or the settings: builds now
    // from the colliders present and places every enabled agent on the new mesh (a walk in
    // progress is planned again). Returns false, with the error logged, when the build fails.
    bool Rebuild();
    // Why the last build failed; empty after a successful one.
    const std::string& lastError() const { return error_; }
    // Builds done since the service was created (successful or not).
    int buildCount() const { return buildCount_; }

    // The triangles a build would use now: the static colliders of the loaded scenes.
    static void CollectGeometry(NavMeshGeometry& geometry);

    // ---- Agents --------------------------------------------------------------------------------
    // Enabled agents register so that they can be moved to a rebuilt mesh or told it is gone.
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);

    void OnSceneUnloading(Scene& scene) override;

private:
    void Build();

    Engine& engine_;
    std::unique_ptr<NavMesh> mesh_;
    bool built_ = false; // a build was tried for the current scene
    std::string error_;
    int buildCount_ = 0;
    std::vector<NavMeshAgent*> agents_; // each registered between its OnEnable and OnDisable
};

} // namespace engine
