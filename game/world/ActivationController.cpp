/*
 * Accepts activation reports with an empty default handler, leaving any reaction to an override.
 */
#include "game/world/ActivationController.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Visitor.h"

void ActivationController::Reflect(engine::Visitor& v) {
    v.Field("Enemy", Enemy);
}

void ActivationController::ActiveEnemy(int32_t) {}
