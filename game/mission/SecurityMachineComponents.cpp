/*
 * Ties the security machine and its hold-to-unlock button to the names scene data uses for them:
 * each type gets a registry entry, and its callable methods are chained onto that entry.
 */
#include "game/mission/SecurityMachineComponents.h"
#include "engine/reflect/Registry.h"
#include "game/mission/ObjectiveMachine.h"
#include "game/mission/UnlockSecurityButton.h"

void RegisterSecurityMachineComponents(engine::Registry& registry) {
    // The strings are the lookup keys, so a renamed C++ method must keep its string here.
    registry.Add<ObjectiveMachine>("ObjectiveMachine")
        .Method("InitMachine", &ObjectiveMachine::InitMachine)
        .Method("SetSecurityMachineStatus", &ObjectiveMachine::SetSecurityMachineStatus)
        .Method("AfterUnLockMachine", &ObjectiveMachine::AfterUnLockMachine)
        .Method("UnlockedSecurity", &ObjectiveMachine::UnlockedSecurity);
    registry.Add<UnlockSecurityButton>("UnlockSecurityButton")
        .Method("SetPressed", &UnlockSecurityButton::SetPressed)
        .Method("SetIsPressed", &UnlockSecurityButton::SetIsPressed)
        .Method("StartUnLocking", &UnlockSecurityButton::StartUnLocking);
}
