/*
 * Enters the game's kit components in the registry, each under a text name. Scene files refer to
 * these names, so changing a string here breaks the scenes that use it.
 */
#include "game/kit/KitComponents.h"

#include "engine/reflect/Registry.h"
#include "game/kit/GameExplosive.h"
#include "game/kit/GameHitProcessor.h"
#include "game/kit/GameNpcAI.h"
#include "game/kit/GameNpcAttack.h"
#include "game/kit/GameNpcDamage.h"
#include "game/kit/GamePlayer.h"
#include "game/kit/GameWeaponPickup.h"

void RegisterKitComponents(engine::Registry& registry) {
    registry.Add<GamePlayer>("GamePlayer");
    registry.Add<GameHitProcessor>("GameHitProcessor");
    registry.Add<GameNpcAI>("GameNpcAI");
    // Also registers by name the two rescue steps that ScheduleRescue hands to Invoke.
    registry.Add<GameNpcDamage>("GameNpcDamage")
        .Method("CompanionOn", &GameNpcDamage::CompanionOn)
        .Method("CaptainRescue", &GameNpcDamage::CaptainRescue);
    registry.Add<GameNpcAttack>("GameNpcAttack");
    registry.Add<GameExplosive>("GameExplosive");
    registry.Add<GameWeaponPickup>("GameWeaponPickup");
}
