#pragma once
// GameNpcDamage: the kit's NPC damage with the game's death hook.
//
// When the NPC appears (first active) the HUD counts a spawned enemy. At its death, inside the
// killing hit and before the kit's own death handling, in this order:
//   1. the marker over a living enemy (child 1 of the NPC's object, when it has two children or
//      more) goes off;
//   2. the HUD counts a kill;
//   3. `hitBySniperEnemy`: the checkpoint chain counts a sniper-stage kill (the flag decides, not
//      the kind);
//   4. by kind: Practice counts a training kill; Villain and CaptainVillain start the mission
//      manager's fade ("Fader In") and 1.3 s later (scaled) free the partner (companion on,
//      hostage off, checkpoint 8) or the captain ("Idle", checkpoint 12);
//   5. the kit then raises the death event (onDeath), last.
// The rescue is scheduled on this component; its object is kept through the corpse phase, at
// least until the rescue has run, however short the corpse phase is configured.
// A missing HUD, chain or manager skips its call with one log line.
#include "kits/shooter/NpcDamage.h"
#include "game/mission/EnemyType.h"

class GameNpcDamage : public shooter::NpcDamage {
public:
    static constexpr float kRescueDelay = 1.3f; // from the death to the rescue, seconds
    static constexpr int32_t kCompanionCheckpoint = 8;
    static constexpr int32_t kCaptainCheckpoint = 12;

    EnemyType enemyType = EnemyType::Soldier;
    bool hitBySniperEnemy = false; // counts towards the sniper balcony tally

    void Reflect(engine::Visitor& v) override;

    void CompanionOn();   // the partner is free
    void CaptainRescue(); // the captain is free
    // The NPC came back dead from a loaded slot (its saver removes it; no death hook runs): the
    // checkpoint chain counts it for the stage it belongs to (CheckPointController::
    // NpcRestoredDead). Nothing when the scene has no chain.
    void RestoredDead();

protected:
    void OnAppear() override;
    void OnBeforeDeath(const shooter::DamageInfo& info) override;

private:
    void ScheduleRescue(void (GameNpcDamage::*rescue)());
};
