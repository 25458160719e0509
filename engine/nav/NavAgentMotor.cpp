/*
 * Walks one agent along the corner list that a nav mesh query returns. SetDestination stores the
 * path, the length left from each corner and the next corner to reach. Each Tick with a path picks
 * a speed from the distance left, moves along the corners and derives velocity and facing from the
 * real displacement. The path, its lengths and the corner index belong together, so ResetPath
 * clears them as one.
 */
#include "engine/nav/NavAgentMotor.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/NavMesh.h"

namespace engine {

namespace {

constexpr float kArrivalTolerance = 1e-4f; // metres short of the stopping point that count as there

bool FinitePosition(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

NavAgentMotor::NavAgentMotor(NavMesh* navMesh, const Vector3& position)
    : navMesh_(navMesh), position_(position), destination_(position) {}

void NavAgentMotor::SetNavMesh(NavMesh* navMesh) {
    navMesh_ = navMesh;
    ResetPath();
}

// ---- Orders --------------------------------------------------------------------------------
bool NavAgentMotor::SetDestination(const Vector3& destination) {
    destination_ = destination;
    if (!navMesh_) {
        ResetPath();
        return false;
    }
    // Any status but Invalid comes with at least one corner, which n - 1 and front() below rely
    // on.
    navMesh_->FindPath(position_, destination, path_);
    if (path_.status == NavPathStatus::Invalid) {
        ResetPath();
        return false;
    }
    const std::size_t n = path_.corners.size();
    lengthFrom_.assign(n, 0.f);
    // Summed backwards so each entry builds on the one after it: corners 3 m and then 4 m apart
    // give 7, 4, 0.
    for (std::size_t i = n - 1; i-- > 0;)
        lengthFrom_[i] = lengthFrom_[i + 1] + Distance(path_.corners[i], path_.corners[i + 1]);
    // Corner 0 is the mesh point nearest to the agent: the agent stands on the mesh from now on.
    position_ = path_.corners.front();
    // A path with a single corner aims at corner 0 itself, so the index stays valid and the
    // distance left is 0.
    nextCorner_ = std::min<std::size_t>(1, n - 1);
    hasPath_ = true;
    return true;
}

void NavAgentMotor::ResetPath() {
    hasPath_ = false;
    path_.status = NavPathStatus::Invalid;
    path_.corners.clear();
    lengthFrom_.clear();
    nextCorner_ = 0;
}

bool NavAgentMotor::Warp(const Vector3& position) {
    if (!FinitePosition(position)) return false;
    if (!navMesh_) {
        position_ = position;
        ResetPath();
        currentSpeed_ = 0.f;
        velocity_ = Vec3::zero;
        return false;
    }
    const Vector3 e = navMesh_->settings().queryExtents;
    Vector3 onMesh;
    // SamplePosition takes one radius, so the largest query extent is used. On failure nothing has
    // changed yet, and the old path stays.
    if (!navMesh_->SamplePosition(position, std::max({e.x, e.y, e.z}), &onMesh)) return false;
    position_ = onMesh;
    ResetPath();
    currentSpeed_ = 0.f;
    velocity_ = Vec3::zero;
    return true;
}

// ---- Stepping ------------------------------------------------------------------------------
void NavAgentMotor::Tick(float deltaTime) {
    // Written as a negation so that NaN is rejected too; velocity is divided by deltaTime further
    // down.
    if (!(deltaTime > 0.f)) return;
    if (!hasPath_) {
        currentSpeed_ = 0.f;
        velocity_ = Vec3::zero;
        return;
    }

    // Negative when the agent starts inside stoppingDistance; the clamp keeps the square root and
    // the step valid.
    const float toStop = std::max(0.f, DistanceToStop());
    const bool there = toStop <= kArrivalTolerance;
    const float wanted = (isStopped || there) ? 0.f : std::max(speed, 0.f);
    // With 8 m/s² and 1 m left, the braking cap is sqrt(2 * 8 * 1) = 4 m/s.
    if (acceleration > 0.f) {
        currentSpeed_ = MoveTowards(currentSpeed_, wanted, acceleration * deltaTime);
        // Fastest speed from which the agent can still halt at the stopping point.
        if (autoBraking)
            currentSpeed_ = std::min(currentSpeed_, std::sqrt(2.f * acceleration * toStop));
    } else {
        currentSpeed_ = wanted;
    }

    const Vector3 before = position_;
    // Capped at toStop, so a long frame cannot pass the stopping point even without autoBraking.
    Advance(std::min(currentSpeed_ * deltaTime, toStop));
    if (DistanceToStop() <= kArrivalTolerance) currentSpeed_ = 0.f;
    velocity_ = (position_ - before) / deltaTime;

    // Height is dropped so slopes do not tilt the agent; below the threshold it keeps its facing.
    const Vector3 heading{velocity_.x, 0.f, velocity_.z};
    if (updateRotation && SqrMagnitude(heading) > 1e-8f)
        rotation_ = RotateTowards(rotation_, LookRotation(heading),
                                  std::max(angularSpeed, 0.f) * deltaTime);
}

void NavAgentMotor::Advance(float distance) {
    const std::size_t n = path_.corners.size();
    // Distance left over after a corner carries on into the next segment. A zero-length segment
    // takes the first branch, so d is not zero in the division.
    while (distance > 0.f && nextCorner_ < n) {
        const Vector3 to = path_.corners[nextCorner_] - position_;
        const float d = Magnitude(to);
        if (d <= distance) {
            position_ = path_.corners[nextCorner_++];
            distance -= d;
        } else {
            position_ += to * (distance / d);
            distance = 0.f;
        }
    }
}

// ---- State ---------------------------------------------------------------------------------
Vector3 NavAgentMotor::steeringTarget() const {
    if (!hasPath_ || path_.corners.empty()) return position_;
    return path_.corners[std::min(nextCorner_, path_.corners.size() - 1)];
}

float NavAgentMotor::remainingDistance() const {
    if (!hasPath_ || nextCorner_ >= path_.corners.size()) return 0.f;
    return Distance(position_, path_.corners[nextCorner_]) + lengthFrom_[nextCorner_];
}

float NavAgentMotor::DistanceToStop() const {
    return remainingDistance() - stoppingDistance;
}

bool NavAgentMotor::arrived() const {
    return hasPath_ && DistanceToStop() <= kArrivalTolerance;
}

} // namespace engine
