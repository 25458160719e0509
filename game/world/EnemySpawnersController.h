#pragma once
// EnemySpawnersController: one enemy area. Its NPCs are brought into play one after another,
// `timeOffset` apart, when the player walks into the area's trigger volume or when the mission
// asks for them (InitEnemies), and taken out of play one after another when the player leaves;
// an NPC attacking at that moment stays. Every pass is a routine of its own: passes never cancel
// each other, and each one ends early when the area's object is switched off or destroyed.
// Entries whose NPC has been killed (destroyed) are skipped; the pass keeps its pace.
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

class EnemySpawnersController : public engine::Behaviour {
public:
    // ---- Scene settings ----
    std::vector<engine::Ref<engine::GameObject>> spawners; // the area's NPCs, in order
    float timeOffset = 0.f;        // seconds between two NPCs of a pass (scaled time)
    bool spawnedAllEnemies = true; // scene data only

    void Reflect(engine::Visitor& v) override;

    // ---- Passes ----
    // Starts one activation pass.
    void InitEnemies();
    // The activation pass: activates each listed NPC in turn, waiting timeOffset after each
    // (at least one frame). The list is read live, element by element.
    engine::Routine WaitBeforeInstanitiateEnemy();
    // The deactivation pass: deactivates each listed NPC that is not attacking, waiting
    // timeOffset after each one either way.
    engine::Routine WaitBeforedestroyEnemy();

protected:
    void OnTriggerEnter(engine::Collider& other) override; // "Player": activation pass
    void OnTriggerExit(engine::Collider& other) override;  // "Player": deactivation pass
};
