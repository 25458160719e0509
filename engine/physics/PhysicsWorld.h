#pragma once
// PhysicsWorld: the engine service that owns the simulation (Bullet). Game code uses Physics,
// the colliders and Rigidbody; this class is what they talk to.
//
// Each fixed step (after the behaviours' FixedUpdate): colliders and bodies added or changed are
// brought up to date (transforms moved by code, fields, layers), the simulation advances, dynamic
// bodies write their poses back to their transforms, and trigger and collision callbacks are
// delivered (rules in Physics.h). Colliders may be switched off or destroyed from any callback.
//
// Sections: settings · queries · statistics · engine hook · registration (components only).
#include <memory>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class Collider;

class PhysicsWorld final : public EngineService {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    // ---- Settings (Physics forwards here) ----
    Vector3 gravity() const;
    void SetGravity(const Vector3& g);
    bool queriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);
    bool autoSyncTransforms() const;
    void SetAutoSyncTransforms(bool sync);
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;

    // ---- Queries (Physics forwards here) ----
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers, RaycastHit* hit);
    void RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                    int layerMask, QueryTriggerInteraction triggers, std::vector<RaycastHit>& out);
    void OverlapSphere(const Vector3& center, float radius, int layerMask,
                       QueryTriggerInteraction triggers, std::vector<Collider*>& out);
    void SyncTransforms();

    // ---- Statistics (tests and benchmarks) ----
    struct Stats {
        int colliders = 0;      // registered colliders
        int bodies = 0;         // registered rigidbodies
        int triggerPairs = 0;   // overlapping trigger pairs after the last step
        int collisionPairs = 0; // touching collider pairs after the last step
    };
    Stats stats() const;

    // ---- Engine hook ----
    void FixedStep(float dt) override;

    // ---- Registration and body access (called by the components) ----
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    Rigidbody* AttachedRigidbody(const Collider& collider);
    Vector3 BodyVelocity(const Rigidbody& body, bool angular) const;
    void SetBodyVelocity(Rigidbody& body, const Vector3& v, bool angular);
    void AddBodyForce(Rigidbody& body, const Vector3& v, ForceMode mode, bool torque);
    void MoveBody(Rigidbody& body, const Vector3* position, const Quaternion* rotation);
    void SetBodySleeping(Rigidbody& body, bool sleeping);
    bool IsBodySleeping(const Rigidbody& body) const;
    CollisionFlags MoveController(CharacterController& controller, const Vector3& motion);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
