/*
 * Turns an NPC's appearance and death into HUD events, checkpoint tallies and timed rescues. The
 * death hook does the counting at once, while ScheduleRescue starts the fade and leaves
 * CompanionOn or CaptainRescue to run later on this same component. An NPC restored dead takes a
 * separate path that only informs the checkpoint chain.
 */
#include "game/kit/GameNpcDamage.h"

#include <algorithm>
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Visitor.h"
#include "game/hud/Fader.h"
#include "game/hud/StatusBar.h"
#include "game/kit/SceneInstance.h"
#include "game/mission/CheckPointController.h"
#include "game/mission/myGameManager.h"

using gamekit::SceneInstance;

namespace {
constexpr float kRescueMargin = 0.5f; // the object outlives the rescue by this much at least

CheckPointController* Chain(std::string_view hook) {
    return SceneInstance(CheckPointController::instance, "CheckPointController", hook);
}
myGameManager* Manager(std::string_view hook) {
    return SceneInstance(myGameManager::Instance, "myGameManager", hook);
}
} // namespace

void GameNpcDamage::Reflect(engine::Visitor& v) {
    shooter::NpcDamage::Reflect(v);
    v.Field("enemyType", enemyType);
    v.Field("hitBySniperEnemy", hitBySniperEnemy);
}

void GameNpcDamage::OnAppear() {
    if (StatusBar* hud = SceneInstance(StatusBar::instance, "StatusBar", "NPC appearance"))
        hud->GameEvent(EventNamee::EnemySpawned);
}

void GameNpcDamage::OnBeforeDeath(const shooter::DamageInfo&) {
    constexpr std::string_view kHook = "NPC death";
    engine::Transform& self = transform();
    // Index 1 is the second child, so the count is checked before it is fetched.
    if (self.childCount() >= 2) self.GetChild(1).gameObject().SetActive(false);
    if (StatusBar* hud = SceneInstance(StatusBar::instance, "StatusBar", kHook))
        hud->GameEvent(EventNamee::EnemyKilled);
    // Looked up once: a missing chain is one log line for this death.
    const bool tallied = hitBySniperEnemy || enemyType == EnemyType::Practice;
    // An NPC that belongs to no tally never looks up the chain, so its death logs nothing about a
    // missing one.
    CheckPointController* chain = tallied ? Chain(kHook) : nullptr;
    // The flag is tested apart from the kind, so a flagged Practice NPC counts in both tallies.
    if (hitBySniperEnemy && chain) chain->SniperEnKilled();
    switch (enemyType) {
    case EnemyType::Practice:
        if (chain) chain->PracticeEnKilled();
        break;
    case EnemyType::Villain:
        ScheduleRescue(&GameNpcDamage::CompanionOn);
        break;
    case EnemyType::CaptainVillain:
        ScheduleRescue(&GameNpcDamage::CaptainRescue);
        break;
    default:
        break;
    }
}

// Takes the rescue step as a member pointer, so both villains share the fade, the corpse extension
// and the delay.
void GameNpcDamage::ScheduleRescue(void (GameNpcDamage::*rescue)()) {
    myGameManager* manager = Manager("NPC death");
    // Without a manager no rescue is scheduled, so its checkpoint is not shown either, even if the
    // chain exists.
    if (!manager) return;
    engine::Ref<engine::Animator>(manager->Fader->GetComponent<engine::Animator>())
        ->Play(Fader::kFadeInState);
    // The kit destroys the object `corpseSeconds` after this hook: keep it until the rescue ran.
    corpseSeconds = std::max(corpseSeconds, kRescueDelay + kRescueMargin);
    // With a delay of 1.3 and a margin of 0.5, a corpse time of 1 has just been raised to 1.8,
    // while one of 5 stays 5.
    Invoke(rescue, kRescueDelay);
}

// Looks up the manager and the chain afresh when the delay is over. Each is checked separately, so
// the checkpoint is still shown when the manager is missing.
void GameNpcDamage::CompanionOn() {
    constexpr std::string_view kHook = "Companion on";
    if (myGameManager* manager = Manager(kHook)) {
        manager->companion->SetActive(true);
        manager->hostage->SetActive(false);
    }
    if (CheckPointController* chain = Chain(kHook)) chain->showNext(kCompanionCheckpoint, true);
}

void GameNpcDamage::CaptainRescue() {
    constexpr std::string_view kHook = "Captain rescue";
    if (myGameManager* manager = Manager(kHook))
        engine::Ref<engine::Animator>(manager->captain->GetComponent<engine::Animator>())
            ->Play("Idle");
    if (CheckPointController* chain = Chain(kHook)) chain->showNext(kCaptainCheckpoint, true);
}

void GameNpcDamage::RestoredDead() {
    // Reads the instance directly instead of through Chain, so a missing chain is passed over
    // without a log line.
    if (CheckPointController* chain = CheckPointController::instance.get())
        chain->NpcRestoredDead(enemyType, hitBySniperEnemy);
}
