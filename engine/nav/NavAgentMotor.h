#pragma once
// Moves one agent along nav mesh paths; the state behind a NavMeshAgent, without the object.
//
// The agent walks the path's corners in straight lines, so it never leaves the mesh. It speeds
// up and slows down with `acceleration`, brakes so that it comes to rest at the stopping point,
// and turns its facing towards where it walks at `angularSpeed`. Paths are computed at once
// when a destination is set, so a path is never pending.
#include <vector>

#include "engine/math/Math.h"
#include "engine/nav/NavPath.h"

namespace engine {

class NavMesh;

class NavAgentMotor {
public:
    // ---- Settings ------------------------------------------------------------------------------
    float speed = 3.5f;           // metres per second along the path
    float angularSpeed = 120.f;   // degrees per second the facing turns
    float acceleration = 8.f;     // metres per second squared; 0 or less changes speed at once
    float stoppingDistance = 0.f; // the agent stops this far (along the path) before the end
    bool autoBraking = true;      // slow down ahead of the stopping point instead of overshooting
    bool updateRotation = true;   // turn the facing towards the walking direction
    bool isStopped = false;       // brakes to a halt and holds while true; the path is kept

    // ---- Set-up --------------------------------------------------------------------------------
    // The mesh is not owned and must outlive the motor, or be replaced with SetNavMesh first.
    explicit NavAgentMotor(NavMesh* navMesh = nullptr, const Vector3& position = Vec3::zero);
    void SetNavMesh(NavMesh* navMesh); // drops the current path
    NavMesh* navMesh() const { return navMesh_; }

    // ---- Orders --------------------------------------------------------------------------------
    // Called by game code to send the agent somewhere. Returns false (and clears the path) when
    // no path exists: no mesh, or the agent or the destination is off the mesh. An unreachable
    // destination gives a Partial path to the closest reachable point and returns true. The
    // agent is placed on the path's first corner: the mesh point nearest to it.
    bool SetDestination(const Vector3& destination);
    void ResetPath();
    // Teleports onto the mesh point nearest to position (within the mesh's query extents) and
    // drops the path. Returns false, leaving the agent where it was, when that point is off the
    // mesh; without a mesh the agent is placed exactly at position and false is returned.
    bool Warp(const Vector3& position);

    // ---- Stepping ------------------------------------------------------------------------------
    // Called once per frame with the scaled frame time.
    void Tick(float deltaTime);

    // ---- State ---------------------------------------------------------------------------------
    Vector3 position() const { return position_; }
    Quaternion rotation() const { return rotation_; }
    void SetRotation(const Quaternion& rotation) { rotation_ = rotation; }
    Vector3 velocity() const { return velocity_; }
    Vector3 destination() const { return destination_; }
    Vector3 steeringTarget() const; // the corner walked towards; the position when there is none
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return false; }
    NavPathStatus pathStatus() const { return path_.status; }
    float remainingDistance() const; // along the path left; 0 without a path
    bool arrived() const;            // has a path and is within stoppingDistance of its end
    const NavPath& path() const { return path_; }

private:
    float DistanceToStop() const;
    void Advance(float distance);

    NavMesh* navMesh_ = nullptr;
    Vector3 position_;
    Quaternion rotation_ = Identity();
    Vector3 velocity_ = Vec3::zero;
    Vector3 destination_;
    float currentSpeed_ = 0.f;
    bool hasPath_ = false;
    NavPath path_;
    std::vector<float> lengthFrom_; // path length from each corner to the end
    std::size_t nextCorner_ = 0;
};

} // namespace engine
