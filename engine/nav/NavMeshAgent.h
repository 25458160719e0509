#pragma once
// NavMeshAgent: walks its object over the scene's nav mesh to a destination.
//
// The agent stands on the mesh of the NavMeshService (built from the scene's static colliders,
// see NavWalkable.h) and, every Update, moves its object's transform along its path with the
// scaled frame time: it speeds up at `acceleration` up to `speed`, brakes to rest at
// `stoppingDistance` before the end, and turns its facing to where it walks at `angularSpeed`.
// Paths are found at once, so `pathPending()` is always false.
//
// Placement. Enabling the agent (or activating its object) snaps it onto the mesh point nearest
// to its transform, within the mesh's query extents; farther away it is not on the mesh and
// stays where it is until enabled again there, warped, or moved there by code. A transform
// moved by code while the agent drives it is picked up the same way, and a walk in progress goes
// on from the new place. Disabling the agent stops it at once where it stands; when enabled
// again it walks on towards the destination it had. An agent kept across a scene switch loses
// its walk and is placed on the next scene's mesh when it next needs it. The object stands
// `baseOffset` metres above the mesh point.
//
// The mesh is built for one agent size (NavMeshService::settings); `radius` and `height` describe
// this agent for game code and do not change the paths it finds.
//
// Sections: settings · orders · state.
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/nav/NavAgentMotor.h"

namespace engine {

class NavMeshService;

enum class NavMeshPathStatus {
    PathComplete, // the path reaches the destination
    PathPartial,  // the destination is unreachable; the path ends at the closest reachable point
    PathInvalid,  // no path: no mesh, the agent or the destination is off the mesh
};

class NavMeshAgent : public Behaviour {
public:
    // ---- Settings (scene data; read every frame) -----------------------------------------------
    bool isStopped = false;       // brakes to a halt and holds; the path is kept
    float speed = 3.5f;           // metres per second
    float angularSpeed = 120.f;   // degrees per second
    float acceleration = 8.f;     // metres per second squared; 0 changes speed at once
    float stoppingDistance = 0.f; // comes to rest this far (along the path) before the end
    bool autoBraking = true;      // slows down ahead of the stopping point instead of overshooting
    bool updatePosition = true;   // moves the transform; when false only nextPosition() moves
    bool updateRotation = true;   // turns the transform towards the walking direction
    float baseOffset = 0.f;       // height of the object's origin above the mesh
    float radius = 0.5f;          // metres
    float height = 2.f;           // metres

    NavMeshAgent() = default;
    ~NavMeshAgent() override;
    void Reflect(Visitor& visitor) override; // the settings above

    // ---- Orders --------------------------------------------------------------------------------
    // Called by game code to send the agent somewhere. Returns false when the agent is disabled
    // (a walk it had is kept for when it is enabled again), and false with no path left when it
    // is off the mesh, there is no mesh, or the destination is off the mesh. An unreachable
    // destination gives a PathPartial path to the closest reachable point and returns true.
    bool SetDestination(const Vector3& target);
    // Stops following the path (the agent halts where it is).
    void ResetPath();
    // Teleports onto the mesh point nearest to position and drops the path. Returns false, and
    // nothing changes, when the agent is disabled or the point is off the mesh.
    bool Warp(const Vector3& position);

    // ---- State ---------------------------------------------------------------------------------
    Vector3 destination() const { return motor_.destination(); } // as last requested
    bool hasPath() const { return motor_.hasPath(); }
    bool pathPending() const { return false; }
    NavMeshPathStatus pathStatus() const;
    float remainingDistance() const { return motor_.remainingDistance(); } // 0 without a path
    Vector3 velocity() const;                                              // zero while disabled
    bool isOnNavMesh() const { return isActiveAndEnabled() && onMesh_; }
    // Where the agent puts its object (the mesh position raised by baseOffset), also while
    // updatePosition is false.
    Vector3 nextPosition() const;
    Vector3 steeringTarget() const { return motor_.steeringTarget(); } // the corner walked to

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    friend class NavMeshService;
    // The service's mesh is about to go away (scene unloading) or was replaced (Rebuild).
    void OnNavMeshDropped();
    void OnNavMeshRebuilt(NavMesh* mesh);

    void Leave();
    // Snaps onto the mesh near the transform; re-plans the walk in progress, if any.
    void Place();
    // Places again when the mesh came back or the transform was moved by code.
    void Sync();
    void CopySettings();
    void WriteTransform(bool rotation);
    Vector3 FromMesh(const Vector3& onMesh) const { return onMesh + Vector3{0.f, baseOffset, 0.f}; }
    Vector3 ToMesh(const Vector3& world) const { return world - Vector3{0.f, baseOffset, 0.f}; }

    NavAgentMotor motor_;
    NavMeshService* service_ = nullptr; // set while registered
    bool placed_ = false;               // placement was tried on the current mesh
    bool onMesh_ = false;               // and it found the mesh
    bool walking_ = false;              // a destination was set and not reset or warped away since
    Vector3 written_{};                 // transform position last written (or read) by the agent
};

} // namespace engine
