#pragma once
// GameNpcAttack: the kit's NPC gun, carrying the game's enemy kind.
#include "kits/shooter/NpcAttack.h"
#include "game/mission/EnemyType.h"

class GameNpcAttack : public shooter::NpcAttack {
public:
    EnemyType enemyType = EnemyType::Soldier;

    void Reflect(engine::Visitor& v) override;
};
