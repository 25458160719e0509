/*
 * Spawns one enemy from a template and configures it in the same call. Start triggers it;
 * InstanitateEnemy checks the patrol settings, clones the template, finds the NpcAI on the clone's
 * first child and passes it the scene settings through SetMyReady.
 */
#include "game/world/EnemySpawner.h"
#include <stdexcept>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Visitor.h"
#include "kits/shooter/NpcAI.h"
#include "kits/shooter/WaypointGroup.h"

void EnemySpawner::Reflect(engine::Visitor& v) {
    v.Field("enemy", enemy);
    v.Field("waypoints", waypoints);
    v.Field("enemyName", enemyName);
    v.Field("walkOnPatrol", walkOnPatrol);
    v.Field("standWatch", standWatch);
    v.Field("huntPlayer", huntPlayer);
    v.Field("patrolOnce", patrolOnce);
    v.Field("isSniper", isSniper);
    v.Field("hitPoints", hitPoints);
    v.Field("damage", damage);
}

void EnemySpawner::Start() {
    InstanitateEnemy();
}

void EnemySpawner::InstanitateEnemy() {
    // Only the two patrol flags need a route; with both false the enemy spawns and a missing group
    // is passed on as it is.
    if ((patrolOnce || walkOnPatrol) && !waypoints) {
        engine::Debug::LogError("Enemy Type is patrolling so you should assign Waypoints group.");
        engine::Destroy(&gameObject());
        return;
    }
    // A root object of the scene: later changes to the spawn point do not reach it.
    engine::GameObject* clone = engine::Instantiate(enemy.get(), transform().position(),
                                                    engine::Quaternion{1.f, 0.f, 0.f, 0.f});
    engine::GameObject& body = clone->transform().GetChild(0).gameObject();
    shooter::NpcAI* ai = body.GetComponent<shooter::NpcAI>();
    if (!ai) throw std::runtime_error("enemy '" + clone->name + "': child 0 has no NpcAI");
    // The last argument is the spawn point's own name, not the clone's.
    ai->SetMyReady(waypoints, walkOnPatrol, standWatch, huntPlayer, patrolOnce, hitPoints, damage,
                   enemyName, isSniper, gameObject().name);
}
