#pragma once
// NpcAI: the mind of an enemy. It stands watch at its post, walks a patrol route or hunts the
// player, and moves its object with the NavMeshAgent on the same object.
//
// Perception, every frame: it hears the player within `listenRange` and sees him within
// `attackRange` when a ray from its eyes to him meets nothing else first (its own colliders do
// not count). Either sends it hunting: it runs towards where the player is (or was last noticed),
// stops to fire once it sees him within `shootRange`, and when it has lost him searches
// `searchSeconds` at the place he was last noticed before going back to its patrol or its post.
// `huntPlayer` makes it hunt him wherever he is. `attacking` is true for as long as it hunts; the
// NpcAttack on the same object shoots then.
//
// The player is the active object tagged "Player" (looked up again while there is none, or while
// he is inactive); a player whose Damageable reports dead is ignored.
//
// Set-up: Start finds the agent, the NpcDamage, the NpcAttack and the player, picks the first
// state from the behaviour flags, then calls OnAfterSetup() once. Spawners call SetMyReady on a
// fresh clone before its first frame.
//
// Sections: settings · run-time state · orders · perception · hooks.
#include <cstdint>
#include <string>
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"

namespace engine {
class Collider;
class NavMeshAgent;
} // namespace engine

namespace shooter {

class Damageable;
class NpcAttack;
class NpcDamage;
class WaypointGroup;

enum class NpcState : int32_t { StandWatch, Patrol, Hunt, Dead };

class NpcAI : public engine::Behaviour {
public:
    // ---- Settings (scene data) -----------------------------------------------------------------
    engine::Ref<WaypointGroup> waypointGroup; // patrol route
    bool walkOnPatrol = false;                // walks the route round and round
    bool standWatch = true;                   // after a hunt, walks back to its post
    bool huntPlayer = false;                  // goes after the player wherever he is
    bool patrolOnce = false;                  // walks the route once, then keeps watch at its end
    float listenRange = 10.f;                 // hears the player this close
    float attackRange = 20.f;                 // sees the player this close, with a clear line
    float shootRange = 10.f;                  // stops and fires this close (NpcAttack)
    float walkSpeed = 1.5f;                   // metres per second, on patrol and going back
    float runSpeed = 3.5f;                    // metres per second, hunting
    float eyeHeight = 1.6f;                   // eyes above the object's origin
    float huntStoppingDistance = 2.f;         // comes no closer to the player than this
    float searchSeconds = 5.f;                // searches this long where it lost the player
    float waypointTolerance = 0.5f;           // a point counts as reached this close
    float turnSpeed = 360.f;                  // degrees per second, turning to aim while halted
    int32_t sightMask = engine::Physics::DefaultRaycastLayers; // what blocks its view

    // ---- Run-time state ------------------------------------------------------------------------
    bool attacking = false; // engaged with the player (hunting him)
    NpcState state = NpcState::StandWatch;
    engine::Vector3 lastKnownPlayerPosition{0.f, 0.f, 0.f};

    // ---- Orders --------------------------------------------------------------------------------
    // Spawners make a fresh clone ready: its route, its four behaviour flags and its hit points
    // (on the NpcDamage of the object), then switch the AI, the NpcDamage and the NpcAttack of
    // the object on. `dam`, `str` (the enemy's name), `sniper` and `nameKey` are accepted and
    // not used. Called after the first frame, it also starts the NPC afresh on its new orders.
    void SetMyReady(const engine::Ref<WaypointGroup>& wp, bool walkPatrol, bool stand, bool hunt,
                    bool patrol, float hitP, float dam, const std::string& str, bool sniper,
                    const std::string& nameKey);
    // Something raised the alarm at `position` (a security camera, a shot): hunt there.
    void Alert(const engine::Vector3& position);
    // A noise at `position`: alerts the NPC when it is within `listenRange` of it.
    void HearNoise(const engine::Vector3& position);
    // NpcDamage calls this when the NPC dies: it stops for good.
    void OnNpcDied();

    // ---- Perception (as of this frame's Update) ------------------------------------------------
    bool CanSeePlayer() const { return canSee_; }
    bool CanHearPlayer() const { return canHear_; }
    // The player's transform, or null while there is none.
    engine::Transform* player() const;
    // The middle of the player's body (his first solid collider), where eyes and guns aim.
    engine::Vector3 PlayerAimPoint() const;
    engine::Vector3 eyePosition() const;
    // True when the first thing a ray from the eyes to `target` meets, leaving out the NPC's own
    // colliders and triggers, belongs to the player, or when it meets nothing.
    bool HasLineOfSight(const engine::Vector3& target) const;
    // The nearest hit along the ray that is not a collider of `self` or below it (triggers left
    // out). Shared by the NPC's eyes and its gun.
    static bool RaycastPast(const engine::Transform& self, const engine::Vector3& origin,
                            const engine::Vector3& direction, float maxDistance, int32_t mask,
                            engine::RaycastHit& hit);

    void Reflect(engine::Visitor& v) override;

protected:
    // ---- Hooks ---------------------------------------------------------------------------------
    // Runs once, at the end of Start, after the kit's own set-up: the game adjusts the NPC here.
    virtual void OnAfterSetup() {}

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void FindPlayer(float now);
    bool PlayerAlive() const;
    void Perceive();
    void EnterDefaultState();
    void EnterPatrol(int index);
    void EnterStandWatch(bool walkHome);
    void EnterHunt();
    void ReturnToDuty();
    void UpdatePatrol();
    void UpdateStandWatch();
    void UpdateHunt(float now);
    void AdvancePatrol();
    void Drive(float speed, float stoppingDistance);
    void Halt(bool halt);
    bool AgentReady() const;
    bool StillGoing() const; // hunting: on its way to where the player was noticed
    bool Reached(const engine::Vector3& point) const;
    void TurnTowards(const engine::Vector3& point);

    engine::Ref<engine::NavMeshAgent> agent_;
    engine::Ref<engine::Transform> player_;
    engine::Ref<engine::Collider> playerBody_;
    // The player's Damageable, found again only when the object structure changed.
    mutable const Damageable* playerDamageable_ = nullptr;
    mutable const engine::Transform* damageableOf_ = nullptr;
    mutable uint64_t damageableVersion_ = 0;
    float nextPlayerSearch_ = 0.f;
    bool canSee_ = false;
    bool canHear_ = false;
    bool started_ = false;
    float lastContact_ = 0.f;
    float nextRepath_ = 0.f;
    engine::Vector3 huntDestination_{0.f, 0.f, 0.f};
    engine::Vector3 home_{0.f, 0.f, 0.f};
    engine::Quaternion homeRotation_{1.f, 0.f, 0.f, 0.f};
    int patrolIndex_ = 0;
    int patrolFailures_ = 0;
    bool patrolDone_ = false;
    bool destinationSet_ = false;
    bool returning_ = false;
};

} // namespace shooter
