/*
 * Replaces a Soldier's configured strength with the stored difficulty values. Each key is handled
 * on its own, so a partly filled store changes only some values.
 */
#include "game/kit/GameNpcAI.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Visitor.h"
#include "engine/storage/PlayerPrefs.h"
#include "kits/shooter/NpcAttack.h"
#include "kits/shooter/NpcDamage.h"
#include "game/world/DifficultySettings.h"

using engine::PlayerPrefs;

namespace {
// Sets `value` from the stored float under `key`, when there is one.
void ApplyStored(const char* key, float& value) {
    // Testing for the key first keeps the fallback 0 from wiping out the configured value.
    if (PlayerPrefs::HasKey(key)) value = PlayerPrefs::GetFloat(key, 0.f);
}
} // namespace

void GameNpcAI::Reflect(engine::Visitor& v) {
    shooter::NpcAI::Reflect(v);
    v.Field("enemyType", enemyType);
}

void GameNpcAI::OnAfterSetup() {
    if (enemyType != EnemyType::Soldier) return;
    if (auto* damage = GetComponent<shooter::NpcDamage>())
        ApplyStored(DifficultySettings::kHealthKey, damage->hitPoints);
    // The shoot range is derived only from a stored attack range; otherwise the NPC's own setting
    // would be overwritten. A stored 20 gives a shoot range of 10.
    if (PlayerPrefs::HasKey(DifficultySettings::kAttackRangeKey)) {
        ApplyStored(DifficultySettings::kAttackRangeKey, attackRange);
        shootRange = attackRange * kShootShare;
    }
    ApplyStored(DifficultySettings::kListenRangeKey, listenRange);
    if (auto* attack = GetComponent<shooter::NpcAttack>())
        ApplyStored(DifficultySettings::kDamageKey, attack->damagePerShot);
}
