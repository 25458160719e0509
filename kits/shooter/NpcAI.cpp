/*
 * Drives an enemy as a small state machine on top of a NavMeshAgent. Each Update looks for the
 * player, refreshes canSee_ and canHear_, lets contact switch the state to Hunt, and then runs the
 * handler of the current state. The Enter functions set the state and the agent's speed, while the
 * handlers ask for paths and call an Enter function when their work is done. Patrol and watch
 * share destinationSet_, which tells whether the agent already has the current point; hunting
 * works with huntDestination_ and nextRepath_ instead.
 */
#include "kits/shooter/NpcAI.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Visitor.h"
#include "kits/shooter/Damage.h"
#include "kits/shooter/NpcAttack.h"
#include "kits/shooter/NpcDamage.h"
#include "kits/shooter/WaypointGroup.h"

namespace shooter {

using engine::Time;
using engine::Vector3;

namespace {
constexpr float kPlayerSearchInterval = 0.5f; // seconds between look-ups while there is no player
constexpr float kRepathInterval = 0.25f;      // seconds between path updates while hunting
// Compared with the place last given to the agent. A target running at 8 units per second passes
// this after 0.125 s, so the new path comes before kRepathInterval is over.
constexpr float kRepathMove = 1.f;            // the target moved this far: plan again at once

// Leaves height out, so a waypoint set above or below the object's origin can still be reached.
// From (0, 0, 0) to (3, 5, 4) this gives 5, not about 7.07.
float FlatDistance(const Vector3& a, const Vector3& b) {
    return engine::Distance(engine::Vector2{a.x, a.z}, engine::Vector2{b.x, b.z});
}
} // namespace

// ---- Orders ------------------------------------------------------------------------------------

void NpcAI::SetMyReady(const engine::Ref<WaypointGroup>& wp, bool walkPatrol, bool stand, bool hunt,
                       bool patrol, float hitP, float, const std::string&, bool,
                       const std::string&) {
    waypointGroup = wp;
    walkOnPatrol = walkPatrol;
    standWatch = stand;
    huntPlayer = hunt;
    patrolOnce = patrol;
    NpcDamage* damage = GetComponent<NpcDamage>();
    if (damage) damage->hitPoints = hitP;
    enabled = true;
    if (damage) damage->enabled = true;
    if (NpcAttack* attack = GetComponent<NpcAttack>()) attack->enabled = true;
    // Before Start there is no agent_ or home_ to work with, so a fresh clone only stores its
    // orders and Start chooses the state. Later calls clear patrolDone_, since a finished single
    // patrol would keep EnterDefaultState from taking the new route.
    if (started_ && state != NpcState::Dead) {
        patrolDone_ = false;
        EnterDefaultState();
    }
}

// An NPC that is already hunting is not entered again: UpdateHunt picks up the new position, at
// once if it lies more than kRepathMove from the old one. Setting lastContact_ gives it a full
// search time from the alarm on.
void NpcAI::Alert(const Vector3& position) {
    if (state == NpcState::Dead) return;
    lastKnownPlayerPosition = position;
    lastContact_ = Time::time();
    if (state != NpcState::Hunt) EnterHunt();
}

void NpcAI::HearNoise(const Vector3& position) {
    // Height counts here, unlike in Reached. With listenRange 10, a noise 8 away and 7 above is
    // about 10.6 off and goes unheard.
    if (engine::Distance(transform().position(), position) <= listenRange) Alert(position);
}

void NpcAI::OnNpcDied() {
    // Update, Alert and OnEnable test for this state, so enabling the component again does not set
    // the agent moving.
    state = NpcState::Dead;
    attacking = false;
    if (engine::NavMeshAgent* agent = agent_.get()) {
        agent->isStopped = true;
        agent->enabled = false;
    }
    enabled = false;
}

// ---- Perception --------------------------------------------------------------------------------

engine::Transform* NpcAI::player() const {
    engine::Transform* p = player_.get();
    return p && p->gameObject().activeInHierarchy() ? p : nullptr;
}

// Gives a usable point in every case: the body's centre, else one unit above the player's origin,
// else the place he was last noticed.
Vector3 NpcAI::PlayerAimPoint() const {
    engine::Transform* p = player();
    if (!p) return lastKnownPlayerPosition;
    if (engine::Collider* body = playerBody_.get(); body && body->isActiveAndEnabled())
        return body->bounds().center;
    return p->position() + engine::Vec3::up;
}

Vector3 NpcAI::eyePosition() const {
    return transform().position() + engine::Vec3::up * eyeHeight;
}

bool NpcAI::HasLineOfSight(const Vector3& target) const {
    const Vector3 eye = eyePosition();
    const Vector3 toTarget = target - eye;
    const float distance = engine::Magnitude(toTarget);
    // Eye and target coincide, so there is no direction to cast along.
    if (distance < 1e-4f) return true;
    engine::RaycastHit hit;
    if (!RaycastPast(transform(), eye, toTarget, distance, sightMask, hit)) return true;
    engine::Transform* p = player();
    // Something was hit, and the view is clear only if it belongs to the player's own hierarchy.
    return p && hit.collider && hit.collider->transform().IsChildOf(*p);
}

bool NpcAI::RaycastPast(const engine::Transform& self, const Vector3& origin,
                        const Vector3& direction, float maxDistance, int32_t mask,
                        engine::RaycastHit& hit) {
    constexpr auto kNoTriggers = engine::QueryTriggerInteraction::Ignore;
    // Usually the nearest hit is already someone else's; only then is the whole ray needed.
    if (!engine::Physics::Raycast(origin, direction, maxDistance, mask, hit, kNoTriggers))
        return false;
    if (hit.collider && !hit.collider->transform().IsChildOf(self)) return true;
    // The first foreign hit is returned as the nearest, so this loop needs RaycastAll to list its
    // hits in order of distance.
    for (const engine::RaycastHit& h :
         engine::Physics::RaycastAll(origin, direction, maxDistance, mask, kNoTriggers)) {
        if (h.collider && !h.collider->transform().IsChildOf(self)) {
            hit = h;
            return true;
        }
    }
    // By now hit may hold one of the NPC's own colliders, so callers must read it only after a
    // true result.
    return false;
}

void NpcAI::FindPlayer(float now) {
    if (player() || now < nextPlayerSearch_) return;
    // Set before the look-up, so a failed search waits as well: a miss at 10.0 s is tried again
    // from 10.5 s.
    nextPlayerSearch_ = now + kPlayerSearchInterval;
    engine::GameObject* go = engine::GameObject::FindWithTag("Player");
    if (!go) return;
    player_ = &go->transform();
    // Cleared first, so that a collider of the former player is not aimed at when the new one has
    // no solid collider.
    playerBody_ = nullptr;
    for (engine::Collider* c : go->GetComponentsInChildren<engine::Collider>(true)) {
        if (!c->isTrigger) {
            playerBody_ = c;
            break;
        }
    }
}

bool NpcAI::PlayerAlive() const {
    engine::Transform* p = player();
    if (!p) return false;
    // Which component that is can change only with the object structure (components added or
    // destroyed, objects reparented).
    const uint64_t version = engine::Engine::Current().structureVersion();
    // Player and structure version together form the cache key. playerDamageable_ is a raw
    // pointer, and without the version it could outlive the component it points to.
    if (p != damageableOf_ || version != damageableVersion_) {
        damageableOf_ = p;
        damageableVersion_ = version;
        playerDamageable_ = FindDamageable(p->gameObject());
    }
    const Damageable* d = playerDamageable_;
    // A player without a Damageable counts as alive.
    return !d || !d->IsDead();
}

void NpcAI::Perceive() {
    // Both flags start false, so contact ends in the same frame in which the player dies or goes
    // inactive.
    canSee_ = canHear_ = false;
    if (!PlayerAlive()) return;
    const float distance = engine::Distance(transform().position(), player()->position());
    canHear_ = distance <= listenRange;
    // The cheap range test comes first and spares the ray for a distant player. With the default
    // ranges, a player 15 away can be seen but not heard.
    canSee_ = distance <= attackRange && HasLineOfSight(PlayerAimPoint());
}

// ---- Life cycle --------------------------------------------------------------------------------

void NpcAI::Start() {
    agent_ = GetComponent<engine::NavMeshAgent>();
    // The post must be stored before EnterDefaultState, because EnterStandWatch compares the
    // object with home_ to decide whether it has to walk back.
    home_ = transform().position();
    homeRotation_ = transform().rotation();
    FindPlayer(Time::time());
    started_ = true;
    EnterDefaultState();
    OnAfterSetup();
}

void NpcAI::OnEnable() {
    // Lifts the halt set by OnDisable. The state was kept, so the NPC goes on with what it was
    // doing.
    if (started_ && state != NpcState::Dead) Halt(false);
}

void NpcAI::OnDisable() {
    attacking = false;
    Halt(true);
}

void NpcAI::Update() {
    if (state == NpcState::Dead) return;
    const float now = Time::time();
    FindPlayer(now);
    Perceive();
    const bool tracked = huntPlayer && PlayerAlive();
    // Each of the three conditions holds only with a living, active player, so player() is not
    // null inside this block.
    if (canSee_ || canHear_ || tracked) {
        lastKnownPlayerPosition = player()->position();
        lastContact_ = now;
        if (state != NpcState::Hunt) EnterHunt();
    }
    switch (state) {
    case NpcState::Hunt:
        UpdateHunt(now);
        break;
    case NpcState::Patrol:
        UpdatePatrol();
        break;
    case NpcState::StandWatch:
        UpdateStandWatch();
        break;
    case NpcState::Dead:
        break;
    }
    // Derived after the handlers have run, because UpdateHunt may just have gone back to patrol or
    // watch.
    attacking = state == NpcState::Hunt;
}

// ---- States ------------------------------------------------------------------------------------

void NpcAI::EnterDefaultState() {
    WaypointGroup* route = waypointGroup.get();
    // Either flag starts a patrol. With both set the route is walked once, because AdvancePatrol
    // looks only at patrolOnce.
    const bool patrols = (walkOnPatrol || patrolOnce) && !patrolDone_;
    if (patrols && route && route->Count() > 0)
        EnterPatrol(0);
    else
        EnterStandWatch(true);
}

void NpcAI::EnterPatrol(int index) {
    state = NpcState::Patrol;
    attacking = false;
    patrolIndex_ = index;
    patrolFailures_ = 0;
    destinationSet_ = false;
    Drive(walkSpeed, 0.f);
}

void NpcAI::EnterStandWatch(bool walkHome) {
    state = NpcState::StandWatch;
    attacking = false;
    // Must be cleared before Reached is asked. Otherwise the nearly finished path to another point
    // could pass for arrival at home_.
    destinationSet_ = false;
    returning_ = walkHome && !Reached(home_);
    Drive(walkSpeed, 0.f);
    // Drive has just released the agent, so a path left over from a patrol or hunt would carry it
    // away from its post.
    if (!returning_ && AgentReady()) agent_->ResetPath();
}

void NpcAI::EnterHunt() {
    state = NpcState::Hunt;
    attacking = true;
    // Zero makes the time test in UpdateHunt pass at once, so the first path does not wait for an
    // interval.
    nextRepath_ = 0.f;
    Drive(runSpeed, huntStoppingDistance);
}

void NpcAI::ReturnToDuty() {
    // With home_ moved here, EnterStandWatch(true) finds it already reached and sets off nowhere.
    if (!standWatch) home_ = transform().position(); // keeps watch where it lost the player
    WaypointGroup* route = waypointGroup.get();
    const bool patrols = (walkOnPatrol || patrolOnce) && !patrolDone_;
    // Rejoins the route at the nearest point, where EnterDefaultState would begin at the first.
    if (patrols && route && route->Count() > 0)
        EnterPatrol(route->Nearest(transform().position()));
    else
        EnterStandWatch(true);
}

void NpcAI::UpdatePatrol() {
    WaypointGroup* route = waypointGroup.get();
    if (!route || route->Count() == 0) {
        EnterStandWatch(false);
        return;
    }
    if (!AgentReady()) return; // halted by someone else, or not on the mesh yet
    if (patrolIndex_ >= route->Count()) patrolIndex_ = 0;
    const Vector3 point = route->Point(patrolIndex_);
    // One point is tried per frame. On a looping route of three points, the first two failures in
    // a row move on to the next point and the third ends the patrol.
    if (!destinationSet_) {
        if (agent_->SetDestination(point)) {
            destinationSet_ = true;
            patrolFailures_ = 0;
        } else if (++patrolFailures_ >= route->Count()) {
            EnterStandWatch(false); // no point of the route can be reached
        } else {
            AdvancePatrol();
        }
        return;
    }
    if (Reached(point))
        AdvancePatrol();
    else if (!agent_->hasPath())
        destinationSet_ = false; // the path was dropped (mesh rebuilt, warped): plan again
}

void NpcAI::AdvancePatrol() {
    destinationSet_ = false;
    // Needs a route, which UpdatePatrol has checked before calling. With three points, index 2
    // becomes 3 and the end is reached.
    if (++patrolIndex_ < waypointGroup->Count()) return;
    if (patrolOnce) {
        patrolDone_ = true;
        // The end of the route becomes the new post, so later hunts lead back here, and
        // patrolDone_ keeps the route from being walked again.
        home_ = transform().position();
        homeRotation_ = transform().rotation();
        EnterStandWatch(false);
        return;
    }
    patrolIndex_ = 0;
}

void NpcAI::UpdateStandWatch() {
    if (!returning_ || !AgentReady()) return;
    if (!destinationSet_) {
        destinationSet_ = agent_->SetDestination(home_);
        if (!destinationSet_) returning_ = false; // the post cannot be reached: stay here
        return;
    }
    if (Reached(home_)) {
        returning_ = false;
        agent_->ResetPath();
        transform().SetRotation(homeRotation_);
    } else if (!agent_->hasPath()) {
        destinationSet_ = false;
    }
}

void NpcAI::UpdateHunt(float now) {
    // Without contact the NPC first runs to the last place, and lastContact_ moves along with the
    // clock. If it arrives at 12 s with searchSeconds 5, it gives up just after 17 s.
    if (!canSee_ && !canHear_ && !(huntPlayer && PlayerAlive())) {
        // The search time runs from the moment it stands where it last noticed him.
        if (StillGoing())
            lastContact_ = now;
        else if (now - lastContact_ > searchSeconds) {
            ReturnToDuty();
            return;
        }
    }
    engine::Transform* p = player();
    // Hearing alone does not stop it: an NPC that cannot see the player keeps closing in, even
    // within shootRange.
    if (canSee_ && p && engine::Distance(transform().position(), p->position()) <= shootRange) {
        Halt(true);
        TurnTowards(p->position());
        return;
    }
    // Undoes the halt above once the player is out of sight or range again.
    Halt(false);
    if (!AgentReady()) return;
    const bool moved = engine::Distance(lastKnownPlayerPosition, huntDestination_) > kRepathMove;
    if (now >= nextRepath_ || moved) {
        nextRepath_ = now + kRepathInterval;
        huntDestination_ = lastKnownPlayerPosition;
        agent_->SetDestination(huntDestination_);
    }
}

// ---- Moving ------------------------------------------------------------------------------------

void NpcAI::Drive(float speed, float stoppingDistance) {
    engine::NavMeshAgent* agent = agent_.get();
    if (!agent) return;
    agent->speed = speed;
    agent->stoppingDistance = stoppingDistance;
    agent->isStopped = false;
}

void NpcAI::Halt(bool halt) {
    if (engine::NavMeshAgent* agent = agent_.get()) agent->isStopped = halt;
}

bool NpcAI::StillGoing() const {
    const engine::NavMeshAgent* agent = agent_.get();
    if (!agent) return false;
    // With the default settings it has arrived within 2 + 0.5 = 2.5 units, measured flat.
    if (FlatDistance(transform().position(), huntDestination_) <=
        huntStoppingDistance + waypointTolerance)
        return false;
    if (!agent->enabled) return true; // halted for a moment by someone else
    // Having no path counts as not going, which lets the search time run out instead of holding
    // the NPC in the hunt.
    return agent->isOnNavMesh() && agent->hasPath() &&
           agent->remainingDistance() > agent->stoppingDistance + waypointTolerance;
}

bool NpcAI::AgentReady() const {
    const engine::NavMeshAgent* agent = agent_.get();
    return agent && agent->isOnNavMesh();
}

bool NpcAI::Reached(const Vector3& point) const {
    if (FlatDistance(transform().position(), point) <= waypointTolerance) return true;
    const engine::NavMeshAgent* agent = agent_.get();
    // The remaining path counts only while destinationSet_ is true, since otherwise it may lead to
    // an earlier goal.
    return agent && destinationSet_ && agent->hasPath() &&
           agent->remainingDistance() <= waypointTolerance;
}

void NpcAI::TurnTowards(const Vector3& point) {
    Vector3 direction = point - transform().position();
    // Turning stays level, so the body does not tilt towards a higher or lower player.
    direction.y = 0.f;
    if (engine::SqrMagnitude(direction) < 1e-6f) return;
    // The turn per frame is capped: 360 degrees per second at 1/60 s allows 6 degrees.
    transform().SetRotation(engine::RotateTowards(
        transform().rotation(), engine::LookRotation(direction), turnSpeed * Time::deltaTime()));
}

void NpcAI::Reflect(engine::Visitor& v) {
    v.Field("waypointGroup", waypointGroup);
    v.Field("walkOnPatrol", walkOnPatrol);
    v.Field("standWatch", standWatch);
    v.Field("huntPlayer", huntPlayer);
    v.Field("patrolOnce", patrolOnce);
    v.Field("listenRange", listenRange);
    v.Field("attackRange", attackRange);
    v.Field("shootRange", shootRange);
    v.Field("walkSpeed", walkSpeed);
    v.Field("runSpeed", runSpeed);
    v.Field("eyeHeight", eyeHeight);
    v.Field("huntStoppingDistance", huntStoppingDistance);
    v.Field("searchSeconds", searchSeconds);
    v.Field("waypointTolerance", waypointTolerance);
    v.Field("turnSpeed", turnSpeed);
    v.Field("sightMask", sightMask);
    v.Field("attacking", attacking);
    v.Field("state", state);
    v.Field("lastKnownPlayerPosition", lastKnownPlayerPosition);
}

} // namespace shooter
