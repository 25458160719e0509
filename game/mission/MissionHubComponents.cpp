/*
 * Makes the mission manager, the objective banner and the enemy area components known to the
 * registry by name. A single function adds each type and chains the methods that may be called by
 * name, pairing each string with a member pointer. The types do not call one another here; the
 * registry passed in is the only thing changed.
 */
#include "game/mission/MissionHubComponents.h"
#include "engine/reflect/Registry.h"
#include "game/mission/InteractionPanel.h"
#include "game/mission/myGameManager.h"
#include "game/world/ActivationController.h"
#include "game/world/AiNameSetter.h"
#include "game/world/EnemySpawner.h"
#include "game/world/EnemySpawnersController.h"
#include "game/world/MyNPCController.h"
#include "game/world/OnTriggerNpcActivator.h"
#include "game/world/PlayerActivator.h"

// A method left out of these chains still works from C++ but has no name registered here.
// RegisterThisMachine, for instance, is called directly by ObjectiveMachine and is not listed.
void RegisterMissionHubComponents(engine::Registry& registry) {
    registry.Add<myGameManager>("myGameManager")
        .Method("CompleteObjective", &myGameManager::CompleteObjective)
        .Method("SetObjectStatus", &myGameManager::SetObjectStatus)
        .Method("InitializeSpawnerController", &myGameManager::InitializeSpawnerController)
        .Method("OnObjectiveScreen", &myGameManager::OnObjectiveScreen)
        .Method("OnObjective", &myGameManager::OnObjective)
        .Method("SetFPSPlayer", &myGameManager::SetFPSPlayer)
        .Method("EnableFirstPerson", &myGameManager::EnableFirstPerson)
        .Method("SaveMyAIDataToPrefs", &myGameManager::SaveMyAIDataToPrefs);
    registry.Add<InteractionPanel>("InteractionPanel")
        .Method("InitPanel", &InteractionPanel::InitPanel)
        .Method("ResetPanel", &InteractionPanel::ResetPanel);

    registry.Add<EnemySpawnersController>("EnemySpawnersController")
        .Method("InitEnemies", &EnemySpawnersController::InitEnemies);
    registry.Add<EnemySpawner>("EnemySpawner")
        .Method("InstanitateEnemy", &EnemySpawner::InstanitateEnemy);
    // Added as a type only, with no methods callable by name; OnTriggerNpcActivator and
    // PlayerActivator below are the same.
    registry.Add<MyNPCController>("MyNPCController");
    registry.Add<AiNameSetter>("AiNameSetter").Method("disAblec", &AiNameSetter::disAblec);
    registry.Add<OnTriggerNpcActivator>("OnTriggerNpcActivator");
    registry.Add<PlayerActivator>("PlayerActivator");
    registry.Add<ActivationController>("ActivationController")
        .Method("ActiveEnemy", &ActivationController::ActiveEnemy);
}
