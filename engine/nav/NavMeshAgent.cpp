#include "engine/nav/NavMeshAgent.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshService.h"
#include "engine/reflect/Visitor.h"

namespace engine {

namespace {

// A transform found farther than this from where the agent last put it was moved by code.
// Reading a world position back through parents rounds by far less than this.
constexpr float kMovedByCode = 1e-3f;

} // namespace

NavMeshAgent::~NavMeshAgent() {
    Leave();
}

void NavMeshAgent::Reflect(Visitor& v) {
    v.Field("isStopped", isStopped);
    v.Field("speed", speed);
    v.Field("angularSpeed", angularSpeed);
    v.Field("acceleration", acceleration);
    v.Field("stoppingDistance", stoppingDistance);
    v.Field("autoBraking", autoBraking);
    v.Field("updatePosition", updatePosition);
    v.Field("updateRotation", updateRotation);
    v.Field("baseOffset", baseOffset);
    v.Field("radius", radius);
    v.Field("height", height);
}

// ---- Orders --------------------------------------------------------------------------------
bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!isActiveAndEnabled()) return false;
    Sync();
    if (!onMesh_) {
        walking_ = false;
        motor_.ResetPath();
        return false;
    }
    walking_ = motor_.SetDestination(target);
    // The motor starts the path from the mesh point nearest to the agent.
    if (walking_ && updatePosition) WriteTransform(false);
    return walking_;
}

void NavMeshAgent::ResetPath() {
    walking_ = false;
    motor_.ResetPath();
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!isActiveAndEnabled()) return false;
    Sync();
    if (!motor_.navMesh() || !motor_.Warp(ToMesh(position))) return false;
    onMesh_ = true;
    walking_ = false;
    if (updatePosition) WriteTransform(false);
    return true;
}

// ---- State ---------------------------------------------------------------------------------
NavMeshPathStatus NavMeshAgent::pathStatus() const {
    if (!motor_.hasPath()) return NavMeshPathStatus::PathInvalid;
    switch (motor_.pathStatus()) {
    case NavPathStatus::Complete:
        return NavMeshPathStatus::PathComplete;
    case NavPathStatus::Partial:
        return NavMeshPathStatus::PathPartial;
    case NavPathStatus::Invalid:
        break;
    }
    return NavMeshPathStatus::PathInvalid;
}

Vector3 NavMeshAgent::velocity() const {
    return isActiveAndEnabled() ? motor_.velocity() : Vec3::zero;
}

Vector3 NavMeshAgent::nextPosition() const {
    return onMesh_ ? FromMesh(motor_.position()) : transform().position();
}

// ---- Frame ---------------------------------------------------------------------------------
void NavMeshAgent::OnEnable() {
    service_ = &NavMeshService::Current();
    service_->Register(*this);
    Place();
}

void NavMeshAgent::OnDisable() {
    // The agent stays where it stands; the walk is picked up again when it is enabled.
    Leave();
}

void NavMeshAgent::Update() {
    Sync();
    if (!onMesh_) return;
    CopySettings();
    // Code may have turned the object since the last frame: turn on from its facing.
    if (updateRotation) motor_.SetRotation(transform().rotation());
    const Vector3 before = motor_.position();
    const Quaternion facing = motor_.rotation();
    motor_.Tick(Time::deltaTime());
    if (updatePosition && motor_.position() != before) WriteTransform(false);
    if (updateRotation && motor_.rotation() != facing) WriteTransform(true);
}

// ---- Placement -----------------------------------------------------------------------------
void NavMeshAgent::Leave() {
    if (service_) service_->Unregister(*this);
    service_ = nullptr;
    placed_ = false;
    onMesh_ = false;
}

void NavMeshAgent::Place() {
    placed_ = true;
    onMesh_ = false;
    NavMesh* mesh = service_ ? service_->navMesh() : nullptr;
    if (motor_.navMesh() != mesh) motor_.SetNavMesh(mesh);
    written_ = transform().position();
    if (!mesh || !motor_.Warp(ToMesh(written_))) return;
    onMesh_ = true;
    motor_.SetRotation(transform().rotation());
    if (walking_) walking_ = motor_.SetDestination(motor_.destination());
    if (updatePosition) WriteTransform(false);
}

void NavMeshAgent::Sync() {
    if (!service_) return;
    if (!placed_) {
        Place();
        return;
    }
    if (!updatePosition) return;
    if (SqrMagnitude(transform().position() - written_) > kMovedByCode * kMovedByCode) Place();
}

void NavMeshAgent::CopySettings() {
    motor_.speed = speed;
    motor_.angularSpeed = angularSpeed;
    motor_.acceleration = acceleration;
    motor_.stoppingDistance = stoppingDistance;
    motor_.autoBraking = autoBraking;
    motor_.updateRotation = updateRotation;
    motor_.isStopped = isStopped;
}

void NavMeshAgent::WriteTransform(bool rotation) {
    Transform& t = transform();
    if (rotation) {
        t.SetRotation(motor_.rotation());
        return;
    }
    t.SetPosition(FromMesh(motor_.position()));
    written_ = t.position();
}

// ---- Service notices -----------------------------------------------------------------------
void NavMeshAgent::OnNavMeshDropped() {
    motor_.SetNavMesh(nullptr);
    placed_ = false; // placed again, on the next scene's mesh, when next needed
    onMesh_ = false;
    walking_ = false; // the destination belonged to the scene that is going away
}

void NavMeshAgent::OnNavMeshRebuilt(NavMesh* mesh) {
    motor_.SetNavMesh(mesh);
    Place();
}

} // namespace engine
