/*
 * Makes the combat world's classes known to the registry under text names, together with
 * enumerations and the methods that can be reached by name. The camera, computer and axis
 * enumerations are registered before the classes that use them. Their numbers are written out by
 * hand and must follow the enumerators.
 */
#include "game/world/CombatWorldComponents.h"

#include "engine/reflect/Registry.h"
#include "game/world/ArrowDirection.h"
#include "game/world/BlockWall.h"
#include "game/world/CameraController.h"
#include "game/world/CameraEventHandler.h"
#include "game/world/DetectGameOver.h"
#include "game/world/DisableTrigger.h"
#include "game/world/EdgeClimbTriggerActivate.h"
#include "game/world/Rotate.h"
#include "game/world/SimpleCube.h"
#include "game/world/Target.h"
#include "game/world/TargetController.h"
#include "game/world/ZoneChanger.h"
#include "game/world/blueprintpack.h"

void RegisterCombatWorldComponents(engine::Registry& registry) {
    registry.Enum<tType>({{"statics", 0}, {"moving", 1}}, "tType");
    registry.Add<Target>("Target").Method("OnHit", &Target::OnHit);
    registry.Add<TargetController>("TargetController")
        .Method("nextPistol", &TargetController::nextPistol)
        .Method("nextAssault", &TargetController::nextAssault);

    registry.Enum<CameraType>({{"none", 0}, {"simple", 1}, {"moving", 2}}, "CameraType");
    // DestroyCamera has two overloads, so its bare address would be ambiguous here; the lambda
    // picks the one without a saver, which counts a hit. Init, AlertEnemies and PlayAlertHorn have
    // empty bodies and stay listed so that scene files binding them still find the names.
    registry.Add<CameraController>("CameraController")
        .Method("DestroyCamera", [](CameraController& c) { c.DestroyCamera(); })
        .Method("Init", &CameraController::Init)
        .Method("AlertEnemies", &CameraController::AlertEnemies)
        .Method("PlayAlertHorn", &CameraController::PlayAlertHorn);
    registry.Add<CameraEventHandler>("CameraEventHandler");

    registry.Enum<ComputerType>({{"camera", 0}, {"airSupport", 1}}, "ComputerType");
    registry.Add<DisableTrigger>("DisableTrigger")
        .Method("EnableSecondaryCamAndPlayer", &DisableTrigger::EnableSecondaryCamAndPlayer);
    registry.Add<DetectGameOver>("DetectGameOver");
    registry.Add<BlockWall>("BlockWall");
    registry.Add<ZoneChanger>("ZoneChanger");
    registry.Add<EdgeClimbTriggerActivate>("EdgeClimbTriggerActivate");
    registry.Add<blueprintpack>("blueprintpack");

    // The nested enumeration is registered under the bare name Axis, without its class.
    registry.Enum<Rotate::Axis>({{"X_axis", 0}, {"Y_axis", 1}, {"Z_axis", 2}}, "Axis");
    registry.Add<ArrowDirection>("ArrowDirection");
    registry.Add<Rotate>("Rotate");
    registry.Add<SimpleCube>("SimpleCube");
}
