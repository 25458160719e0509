#include "game/world/EnemySpawnersController.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Visitor.h"
#include "kits/shooter/NpcAI.h"

void EnemySpawnersController::Reflect(engine::Visitor& v) {
    v.Field("spawners", spawners);
    v.Field("timeOffset", timeOffset);
    v.Field("spawnedAllEnemies", spawnedAllEnemies);
}

void EnemySpawnersController::InitEnemies() {
    StartCoroutine(WaitBeforeInstanitiateEnemy());
}

engine::Routine EnemySpawnersController::WaitBeforeInstanitiateEnemy() {
    // Read live: an entry changed or removed while the pass runs is seen at its step. A killed
    // NPC (destroyed object) can no longer be activated; the pass keeps its pace regardless.
    for (size_t i = 0; i < spawners.size(); ++i) {
        if (engine::GameObject* npc = spawners[i].get()) npc->SetActive(true);
        co_await engine::WaitForSeconds{timeOffset};
    }
}

engine::Routine EnemySpawnersController::WaitBeforedestroyEnemy() {
    for (size_t i = 0; i < spawners.size(); ++i) {
        if (engine::GameObject* npc = spawners[i].get()) {
            // An object without an NPC mind cannot be attacking: it is parked like the others.
            const shooter::NpcAI* ai = npc->GetComponent<shooter::NpcAI>();
            if (!ai || !ai->attacking) npc->SetActive(false);
        }
        co_await engine::WaitForSeconds{timeOffset};
    }
}

void EnemySpawnersController::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag("Player")) StartCoroutine(WaitBeforeInstanitiateEnemy());
}

void EnemySpawnersController::OnTriggerExit(engine::Collider& other) {
    if (other.CompareTag("Player")) StartCoroutine(WaitBeforedestroyEnemy());
}
