/*
 * Makes the two checkpoint components and the enemy kinds known to the registry, pairing each text
 * name with a member function or number. Listeners refer to methods by these strings, so renaming
 * one breaks scene files that use it, even though the code still compiles.
 */
#include "game/mission/CheckpointComponents.h"

#include "engine/reflect/Registry.h"
#include "game/mission/CheckPoint.h"
#include "game/mission/CheckPointController.h"
#include "game/mission/EnemyType.h"

void RegisterCheckpointComponents(engine::Registry& registry) {
    registry.Add<CheckPointController>("CheckPointController")
        .Method("ShowCheckPt", &CheckPointController::ShowCheckPt)
        .Method("ShowDistance", &CheckPointController::ShowDistance)
        .Method("HideDistance", &CheckPointController::HideDistance)
        .Method("SniperEnKilled", &CheckPointController::SniperEnKilled)
        .Method("PracticeEnKilled", &CheckPointController::PracticeEnKilled)
        .Method("ReduceFar", &CheckPointController::ReduceFar)
        .Method("reduce", &CheckPointController::reduce);
    registry.Add<CheckPoint>("CheckPoint")
        .Method("JeepActive", &CheckPoint::JeepActive)
        .Method("EscapeHeliAnim", &CheckPoint::EscapeHeliAnim)
        .Method("GameComplete", &CheckPoint::GameComplete);
    // The numbers are written out by hand and must match the enum's values, such as 6 for
    // CaptainVillain, or a name would select the wrong kind.
    registry.Enum<EnemyType>({{"Soldier", 0},
                              {"Dog", 1},
                              {"Sniper", 2},
                              {"Practice", 3},
                              {"Villain", 4},
                              {"Custom", 5},
                              {"CaptainVillain", 6}},
                             "EnemyType");
}
