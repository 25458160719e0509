/*
 * Replaces a detonated vehicle with its wreck and reports the mission vehicles to the checkpoint
 * chain. The flags and the model pair are reflected fields that the detonation hook reads; `wreck`
 * is set at run time only.
 */
#include "game/kit/GameExplosive.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Visitor.h"
#include "game/kit/SceneInstance.h"
#include "game/mission/CheckPointController.h"

void MovableObject::Reflect(engine::Visitor& v) {
    v.Field("normal", normal);
    v.Field("destroyed", destroyed);
}

void GameExplosive::Reflect(engine::Visitor& v) {
    shooter::Explosive::Reflect(v);
    v.Field("isHeli", isHeli);
    v.Field("isJeep", isJeep);
    v.Field("movObject", movObject);
}

void GameExplosive::OnDetonated() {
    if (engine::GameObject* intact = movObject.normal.get()) {
        engine::GameObject* copy = engine::Instantiate(
            movObject.destroyed.get(), intact->transform().position(), engine::Identity());
        // The copy of an inactive template starts inactive too, so it must be switched on to be
        // seen.
        copy->SetActive(true);
        wreck = copy;
    }
    // An explosive with neither flag skips the lookup, so it logs nothing where no chain exists.
    if (isJeep || isHeli) {
        CheckPointController* chain = gamekit::SceneInstance(
            CheckPointController::instance, "CheckPointController", "explosive detonation");
        if (chain && isJeep) chain->showNext(kJeepCheckpoint, true);
        if (chain && isHeli) {
            chain->showNext(kHeliCheckpoint, true);
            chain->ReduceFar();
        }
    }
    engine::Destroy(movObject.normal.get());
}
