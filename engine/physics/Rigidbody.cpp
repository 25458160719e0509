/*
 * Passes motion calls on to the physics world while world_ is set; without a world, the two
 * velocities are kept in the component and the other calls do nothing. OnEnable registers the
 * body, and OnDisable or the destructor takes it out. No function here assigns world_, so they all
 * rely on PhysicsWorld, a friend, to maintain it.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Visitor.h"

namespace engine {

// Covers a body destroyed while still registered, so that the world is not left with a dangling
// body.
Rigidbody::~Rigidbody() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    Engine::Current().GetService<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

Vector3 Rigidbody::velocity() const {
    return world_ ? world_->BodyVelocity(*this, false) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (world_)
        world_->SetBodyVelocity(*this, v, false);
    else
        velocity_ = v;
}

Vector3 Rigidbody::angularVelocity() const {
    return world_ ? world_->BodyVelocity(*this, true) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (world_)
        world_->SetBodyVelocity(*this, w, true);
    else
        angularVelocity_ = w;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (world_) world_->AddBodyForce(*this, force, mode, false);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (world_) world_->AddBodyForce(*this, torque, mode, true);
}

// The null rotation marks the half of the pose that is not being set; MoveRotation does the
// reverse.
void Rigidbody::MovePosition(const Vector3& position) {
    if (world_) world_->MoveBody(*this, &position, nullptr);
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (world_) world_->MoveBody(*this, nullptr, &rotation);
}

void Rigidbody::Sleep() {
    if (world_) world_->SetBodySleeping(*this, true);
}

void Rigidbody::WakeUp() {
    if (world_) world_->SetBodySleeping(*this, false);
}

bool Rigidbody::IsSleeping() const {
    return world_ && world_->IsBodySleeping(*this);
}

void Rigidbody::Reflect(Visitor& v) {
    v.Field("mass", mass);
    v.Field("drag", drag);
    v.Field("angularDrag", angularDrag);
    v.Field("useGravity", useGravity);
    v.Field("isKinematic", isKinematic);
    v.Field("constraints", constraints);
    // Goes through the accessors because the current value lives in the world or in velocity_,
    // depending on registration.
    v.Property(
        "velocity", [this] { return velocity(); }, [this](const Vector3& w) { SetVelocity(w); });
    v.Property(
        "angularVelocity", [this] { return angularVelocity(); },
        [this](const Vector3& w) { SetAngularVelocity(w); });
}

} // namespace engine
