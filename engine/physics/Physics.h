#pragma once
// Physics: the game's entry to the physics world of the current engine: ray casts, overlap
// queries, gravity and the layer collision matrix.
//
// ---- How triggers and collisions report ----
// Callbacks are delivered after each physics step (which follows the behaviours' FixedUpdate), to
// every behaviour of both objects (disabled behaviours too) and, for a collider on a child of a
// Rigidbody, also to the Rigidbody's object.
//   - A pair involving a trigger reports while at least one side moves: it has a Rigidbody
//     (dynamic or kinematic) or is a CharacterController. Two colliders without either (static
//     ones, also when moved by code) never report to each other.
//   - OnTriggerEnter once when the exact shapes start to overlap, OnTriggerStay every step while
//     they do, OnTriggerExit once when they stop.
//   - OnCollisionEnter / Stay / Exit for touching solid pairs where at least one side is a
//     dynamic Rigidbody (Stay keeps coming while they rest in contact, asleep or not), and for
//     the static and kinematic colliders a CharacterController's Move touches (see there).
//   - Layers whose collision is ignored (IgnoreLayerCollision) pass through each other silently.
//   - A collider switched off, or whose object is deactivated or destroyed, reports nothing more
//     from that moment: no further Stay and no Exit, to either side. Switched on again, it enters
//     afresh.
//
// ---- What queries see ----
// The world as of the last physics step, plus colliders added since. Transforms moved by code
// reach the world at the next step; call SyncTransforms() (or SetAutoSyncTransforms(true)) for
// queries that must see them at once. maxDistance is exact: a surface at 999 of 1000 units is hit,
// one at 1001 is not. A ray starting inside a collider does not hit that collider.
#include <vector>
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction {
    UseGlobal, // follow Physics::queriesHitTriggers()
    Ignore,
    Collide,
};

struct RaycastHit {
    Ref<Collider> collider;
    Vector3 point{0.f, 0.f, 0.f};
    Vector3 normal{0.f, 0.f, 0.f};
    float distance = 0.f;
    Ref<Rigidbody> rigidbody; // the collider's attached rigidbody, if any
    Ref<Transform> transform; // the rigidbody's transform, else the collider's
};

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;

    // ---- Ray casts: the nearest hit along a ray (direction need not be unit length) ----
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                        int layerMask, RaycastHit& hit,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit>
    RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
               int layerMask = DefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // ---- Overlaps: colliders touching or inside a sphere (valid for this frame) ----
    static std::vector<Collider*>
    OverlapSphere(const Vector3& center, float radius, int layerMask = AllLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // ---- World settings (per engine) ----
    static Vector3 gravity(); // (0, -9.81, 0) unless set
    static void SetGravity(const Vector3& g);
    static bool queriesHitTriggers(); // true unless set
    static void SetQueriesHitTriggers(bool hit);
    static bool autoSyncTransforms(); // false unless set
    static void SetAutoSyncTransforms(bool sync);
    // Pushes every transform change made since the last step into the world now.
    static void SyncTransforms();

    // ---- Collision matrix: layers 0..31 (std::out_of_range otherwise) ----
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

} // namespace engine
