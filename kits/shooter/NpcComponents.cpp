/*
 * Makes the kit's NPC components and two enums known to the registry by name.
 */
#include "kits/shooter/NpcComponents.h"

#include "engine/reflect/Registry.h"
#include "kits/shooter/BodyPart.h"
#include "kits/shooter/Explosive.h"
#include "kits/shooter/NpcAI.h"
#include "kits/shooter/NpcAttack.h"
#include "kits/shooter/NpcDamage.h"
#include "kits/shooter/WaypointGroup.h"

namespace shooter {

void RegisterShooterNpcComponents(engine::Registry& registry) {
    registry.Add<WaypointGroup>("WaypointGroup");
    registry.Add<NpcAI>("NpcAI");
    registry.Add<NpcDamage>("NpcDamage");
    registry.Add<NpcAttack>("NpcAttack");
    registry.Add<BodyPart>("BodyPart");
    registry.Add<Explosive>("Explosive");
    // The numbers follow the order in which NpcState declares its values, so a state added or
    // moved there must be changed here too.
    registry.Enum<NpcState>({{"StandWatch", 0}, {"Patrol", 1}, {"Hunt", 2}, {"Dead", 3}});
    registry.Enum<AfterDetonation>({{"Destroy", 0}, {"Deactivate", 1}, {"Keep", 2}});
}

} // namespace shooter
