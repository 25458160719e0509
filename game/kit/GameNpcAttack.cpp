/*
 * Adds the enemy kind to the kit gun's reflected fields.
 */
#include "game/kit/GameNpcAttack.h"

#include "engine/reflect/Visitor.h"

void GameNpcAttack::Reflect(engine::Visitor& v) {
    shooter::NpcAttack::Reflect(v);
    v.Field("enemyType", enemyType);
}
