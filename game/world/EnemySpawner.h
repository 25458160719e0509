#pragma once
// EnemySpawner: a spawn point that creates one enemy from `enemy` when its object first becomes
// active, and hands the clone its orders. A patrolling enemy without a waypoint group is a scene
// fault: it is logged and the spawn point removes itself without spawning.
#include <string>
#include "engine/core/Behaviour.h"

namespace shooter {
class WaypointGroup;
}

class EnemySpawner : public engine::Behaviour {
public:
    // ---- Scene settings ----
    engine::Ref<engine::GameObject> enemy;         // template; its first child carries the NpcAI
    engine::Ref<shooter::WaypointGroup> waypoints; // patrol route, may be none
    std::string enemyName;
    bool walkOnPatrol = false;
    bool standWatch = false;
    bool huntPlayer = false;
    bool patrolOnce = false;
    bool isSniper = false;
    float hitPoints = 0.f;
    float damage = 0.f;

    void Reflect(engine::Visitor& v) override;

    // Creates the enemy at the spawn point's position, identity rotation, as a root object of
    // the scene, and makes it ready. Runs once, at the spawn point's first frame.
    void InstanitateEnemy();

protected:
    void Start() override;
};
