/*
 * Forwards the static physics calls to the PhysicsWorld service, which holds all the state;
 * nothing is stored here. The Raycast overloads funnel into one world method that takes an
 * optional hit pointer, and the list queries let the world fill a local vector that is then
 * returned. Settings and matrix calls pass straight through, so range checks and their exceptions
 * come from the world.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Looks the engine up at each call instead of caching the reference, so the same call reaches
// another world once another engine is current.
PhysicsWorld& World() {
    return Engine::Current().GetService<PhysicsWorld>();
}
} // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    // A null hit asks for yes or no alone, and the world then builds no RaycastHit.
    return World().Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return World().Raycast(origin, direction, maxDistance, layerMask, triggers, &hit);
}

// The same cast as above with the hit placed after the mask. On a miss the caller's hit keeps its
// old contents.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int layerMask, RaycastHit& hit, QueryTriggerInteraction triggers) {
    return World().Raycast(origin, direction, maxDistance, layerMask, triggers, &hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    // An unusable ray, such as one with a zero direction, gives an empty list just like a miss.
    World().RaycastAll(origin, direction, maxDistance, layerMask, triggers, hits);
    return hits;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    World().OverlapSphere(center, radius, layerMask, triggers, out);
    return out;
}

Vector3 Physics::gravity() {
    return World().gravity();
}
void Physics::SetGravity(const Vector3& g) {
    World().SetGravity(g);
}
bool Physics::queriesHitTriggers() {
    return World().queriesHitTriggers();
}
void Physics::SetQueriesHitTriggers(bool hit) {
    World().SetQueriesHitTriggers(hit);
}
bool Physics::autoSyncTransforms() {
    return World().autoSyncTransforms();
}
void Physics::SetAutoSyncTransforms(bool sync) {
    World().SetAutoSyncTransforms(sync);
}
void Physics::SyncTransforms() {
    World().SyncTransforms();
}
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    World().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return World().GetIgnoreLayerCollision(layer1, layer2);
}

} // namespace engine
