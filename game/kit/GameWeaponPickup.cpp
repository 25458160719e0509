/*
 * Ties picking up a weapon to mission progress. The reflected flags choose the effects, and a
 * weapon may carry both.
 */
#include "game/kit/GameWeaponPickup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/Visitor.h"
#include "game/kit/SceneInstance.h"
#include "game/mission/CheckPointController.h"

void GameWeaponPickup::Reflect(engine::Visitor& v) {
    shooter::WeaponPickup::Reflect(v);
    v.Field("objective", objective);
    v.Field("sniperGun", sniperGun);
    v.Field("NextIndex", NextIndex);
}

void GameWeaponPickup::OnPickupStart() {
    // A plain weapon skips the chain lookup and so logs no missing chain.
    if (objective || sniperGun) {
        CheckPointController* chain = gamekit::SceneInstance(
            CheckPointController::instance, "CheckPointController", "weapon pickup");
        if (chain && objective) chain->showNext(NextIndex, true);
        // Independent of the objective test: a weapon with both flags shows its checkpoint first
        // and then closes the wall.
        if (chain && sniperGun)
            engine::Ref<engine::BoxCollider>(
                chain->blockSniperWall->GetComponent<engine::BoxCollider>())
                ->enabled = true;
    }
    engine::Debug::Log("weapon[ickup:");
}
