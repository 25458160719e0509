#pragma once
// GameNpcAI: the kit's NPC mind with the game's enemy kind. A Soldier takes the strength of the
// chosen difficulty once its kit set-up is done: hit points ("enemySoldierHealth", on its
// NpcDamage), attack range ("enemySoldierAttackRange", shooting at half of it), listen range
// ("enemySoldierListenRange") and damage per shot ("enemySoldierDamage", on its NpcAttack). A
// key that was never stored leaves the value configured on the NPC; a stored value, 0 included,
// applies. Other kinds keep their configured values.
#include "kits/shooter/NpcAI.h"
#include "game/mission/EnemyType.h"

class GameNpcAI : public shooter::NpcAI {
public:
    static constexpr float kShootShare = 0.5f; // shoot range as a share of the attack range

    EnemyType enemyType = EnemyType::Soldier;

    void Reflect(engine::Visitor& v) override;

protected:
    void OnAfterSetup() override;
};
