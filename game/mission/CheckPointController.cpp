/*
 * Keeps one checkpoint of the chain shown and moves on when a stage ends. Start picks the first
 * checkpoint from the stored training flag and any loaded record; after that showNext, called by
 * checkpoints, kill counters and restored deaths, sets currCheckpoint and lets ShowCheckPt switch
 * the objects. Everything hangs on currCheckpoint: the distance label measures to it and
 * CurrentNumber derives the saved number from it, so it has to change together with the shown
 * object. Records and deaths that arrive before Start are only stored, and Start applies them once
 * the chain stands at its checkpoint.
 */
#include "game/mission/Checked.h"
#include "game/mission/CheckPointController.h"

#include <string>
#include <typeinfo>
#include <utility>
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/Visitor.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "kits/menu/PopupDialog.h"
#include "kits/minimap/MinimapMarker.h"
#include "kits/shooter/Player.h"
#include "kits/shooter/PlayerCamera.h"
#include "game/mission/CheckPoint.h"
#include "game/mission/UIController.h"
#include "game/mission/myGameManager.h"

engine::Ref<CheckPointController> CheckPointController::instance;

namespace {

void SetMarker(CheckPoint& checkpoint, bool visible) {
    if (auto* marker = checkpoint.GetComponent<minimap::MinimapMarker>())
        marker->SetVisible(visible);
}

} // namespace

// The resume state (started_, resumeAt_, resumeConfirmed_ and restoredDeaths_) is not visited; it
// is filled at run time by Start, Restore and NpcRestoredDead.
void CheckPointController::Reflect(engine::Visitor& v) {
    v.Field("captainHostage", captainHostage);
    v.Field("hardDisk", hardDisk);
    v.Field("partnerAssets", partnerAssets);
    v.Field("joystick", joystick);
    v.Field("player", player);
    v.Field("checkPtArr", checkPtArr);
    v.Field("currCheckpoint", currCheckpoint);
    v.Field("main", main);
    v.Field("showDist", showDist);
    v.Field("blockSniperWall", blockSniperWall);
    v.Field("sniperEnemyCount", sniperEnemyCount);
    v.Field("practiceEnemyCount", practiceEnemyCount);
    v.Field("killed", killed);
    v.Field("prkilled", prkilled);
}

void CheckPointController::Awake() {
    // Registered as soon as the scene wakes, so that nothing calling into the chain during the
    // first frame finds it missing.
    if (!instance) instance = this;
}

void CheckPointController::Start() {
    if (!instance) instance = this;
    player = &Checked(engine::FindObjectOfType<shooter::Player>()).transform();
    main = engine::FindObjectOfType<UIController>();
    Checked(Checked(main.get()).distance_txt.get()).gameObject().SetActive(false);

    // The distance display stays off until the first showNext.
    const bool mainMission = engine::PlayerPrefs::GetInt("PracticeComplete", 0) != 0;
    const int32_t first = mainMission ? 3 : 0;
    started_ = true;
    // A record for checkpoint 8 goes through Resume, which also turns the distance display on. One
    // for 3 has no earlier stages to restore, so it takes the normal path and is only confirmed
    // again if needed. During training a record is ignored.
    if (mainMission && resumeAt_ > first) {
        Resume(resumeAt_, resumeConfirmed_);
    } else {
        currCheckpoint = &CheckPointAt(first).transform();
        ShowCheckPt(first);
        if (mainMission && resumeAt_ == first && resumeConfirmed_) CheckPointAt(first).Confirm();
    }
    // Runs last because each death is judged against the shown checkpoint. The exchange empties
    // the list first, so no death is counted twice. With 5 shown and five sniper-stage deaths
    // waiting, the fifth moves the chain to 6.
    for (const RestoredDeath& death : std::exchange(restoredDeaths_, {}))
        CountRestoredDeath(death);
}

void CheckPointController::OnEnable() {
    shooter::SaveState::Instance().Register(*this);
}

void CheckPointController::OnDisable() {
    // Uses Find rather than Instance because the service may already be gone, and then there is
    // nothing to unregister from.
    if (shooter::SaveState* service = shooter::SaveState::Find()) service->Unregister(*this);
}

// ---- Saved games ----

int32_t CheckPointController::CurrentNumber() const {
    // Compares transforms instead of keeping a separate index, so the number cannot drift from
    // currCheckpoint. Empty slots are skipped, and an unset currCheckpoint matches nothing and
    // gives -1.
    for (size_t k = 0; k < checkPtArr.size(); ++k)
        if (const CheckPoint* checkpoint = checkPtArr[k].get();
            checkpoint && &checkpoint->transform() == currCheckpoint.get())
            return int32_t(k);
    return -1;
}

void CheckPointController::Capture(shooter::SaveStateRecord& record) {
    const int32_t shown = CurrentNumber();
    bool confirmed = false;
    // With no checkpoint shown, or no box volume on it, the record says unconfirmed. Confirming 9
    // saves 9 and true; confirming 4 moves the chain on at once, so the save holds 5, whose volume
    // is still on.
    if (shown >= 0)
        if (auto* volume = CheckPointAt(shown).GetComponent<engine::BoxCollider>())
            confirmed = !volume->enabled; // its closing switched the volume off
    record.SetInt("checkpoint", shown);
    record.SetBool("confirmed", confirmed);
}

void CheckPointController::Restore(const shooter::SaveStateRecord& record) {
    resumeAt_ = record.GetInt("checkpoint", -1);
    resumeConfirmed_ = record.GetBool("confirmed", false);
    // Handed over after the start (a slot loaded in this very scene): resume now.
    if (started_ && engine::PlayerPrefs::GetInt("PracticeComplete", 0) != 0 && resumeAt_ >= 3)
        Resume(resumeAt_, resumeConfirmed_);
}

void CheckPointController::Resume(int32_t number, bool confirmed) {
    CheckPoint& resumed = CheckPointAt(number); // a number outside the chain changes nothing
    // Only stages before the resumed one count as played: resuming at 8 walks 3 to 7, and of these
    // 4 to 7 leave something behind.
    for (int32_t stage = 3; stage < number; ++stage)
        RestoreStageLeft(stage);
    currCheckpoint = &resumed.transform();
    ShowDistance(currCheckpoint.get());
    ShowCheckPt(number);
    // Has to follow ShowCheckPt, which lights the marker that closing the checkpoint turns off
    // again.
    if (confirmed) resumed.Confirm();
}

// What a stage that was played through before the save leaves in the world.
void CheckPointController::RestoreStageLeft(int32_t stage) {
    // Missing scene objects are passed over here instead of throwing, so one absent reference does
    // not stop the rest of a resume.
    switch (stage) {
    case 4:
    case 6:
        if (engine::GameObject* assets = partnerAssets.get()) assets->SetActive(true);
        break;
    case 5:
        // The sniper enemies come back as corpses through their savers; the wall is open.
        if (engine::GameObject* enemies = CheckPointAt(5).sniperEnemies.get())
            enemies->SetActive(true);
        if (engine::GameObject* wall = blockSniperWall.get())
            if (auto* collider = wall->GetComponent<engine::BoxCollider>())
                collider->enabled = false;
        break;
    case 7:
        if (myGameManager* manager = myGameManager::Instance.get()) {
            if (engine::GameObject* companion = manager->companion.get())
                companion->SetActive(true);
            if (engine::GameObject* hostage = manager->hostage.get()) hostage->SetActive(false);
        }
        break;
    case 11:
        if (engine::GameObject* stageObjects = captainHostage.get()) stageObjects->SetActive(true);
        if (myGameManager* manager = myGameManager::Instance.get())
            if (engine::GameObject* captain = manager->captain.get())
                if (auto* animator = captain->GetComponent<engine::Animator>())
                    animator->Play("Idle");
        break;
    default:
        break;
    }
}

void CheckPointController::NpcRestoredDead(EnemyType type, bool sniperStage) {
    // Until Start has run, the shown checkpoint does not yet reflect the loaded slot, so the death
    // cannot be matched to a stage.
    if (!started_) {
        restoredDeaths_.push_back({type, sniperStage});
        return;
    }
    CountRestoredDeath({type, sniperStage});
}

void CheckPointController::CountRestoredDeath(const RestoredDeath& death) {
    // Read once, before SniperEnKilled may move the chain, so one death is judged against a single
    // stage throughout.
    const int32_t shown = CurrentNumber();
    if (death.sniperStage && shown == 5) SniperEnKilled();
    if (death.type == EnemyType::Villain && shown == 7) {
        // Resume restored only the stages before 7, so what stage 7 itself leaves is applied here
        // before moving on to 8.
        RestoreStageLeft(7);
        showNext(8, true);
    } else if (death.type == EnemyType::CaptainVillain && shown == 11) {
        RestoreStageLeft(11);
        showNext(12, true);
    }
}

void CheckPointController::Update() {
    if (!showDist) return;
    try {
        const float distance = engine::Distance(currCheckpoint->position(), player->position());
        main->distance_txt->text = std::to_string(static_cast<int32_t>(distance)) + " M";
    } catch (...) {
        // Something the display needs is gone: it stops (until the next checkpoint shows it
        // again) after one logged error instead of one every frame.
        showDist = false;
        throw;
    }
}

CheckPoint& CheckPointController::CheckPointAt(int32_t number) const {
    // With 14 checkpoints, 13 is the last valid number; -1 and 14 throw. Callers look the
    // checkpoint up before changing state, which is what keeps the chain intact on a bad number.
    if (number < 0 || size_t(number) >= checkPtArr.size())
        throw std::out_of_range("checkpoint " + std::to_string(number) + " is not in the chain (" +
                                std::to_string(checkPtArr.size()) + " checkpoints)");
    return *checkPtArr[size_t(number)];
}

// ---- Moving the chain ----

void CheckPointController::showNext(int32_t checkIndex, bool completeObj) {
    CheckPoint& next = CheckPointAt(checkIndex); // an unknown number changes nothing
    // Done before currCheckpoint changes, so a missing mission manager throws while the old
    // checkpoint is still the shown one.
    if (completeObj) Checked(myGameManager::Instance.get()).CompleteObjective(checkIndex - 3);
    currCheckpoint = &next.transform();
    ShowDistance(currCheckpoint.get());
    ShowCheckPt(checkIndex);
    if (auto* popup = menukit::PopupDialog::Instance.get()) popup->Hide();
}

void CheckPointController::ShowCheckPt(int32_t c) {
    CheckPoint& shown = CheckPointAt(c);
    // Switches off every object, the wanted one included, and then turns that one back on. It
    // leaves currCheckpoint alone, so a caller that wants the distance and saves to follow must
    // set it as well.
    for (const engine::Ref<CheckPoint>& ref : checkPtArr) {
        CheckPoint& checkpoint = *ref;
        SetMarker(checkpoint, false);
        checkpoint.gameObject().SetActive(false);
    }
    shown.gameObject().SetActive(true);
    SetMarker(shown, true);
}

// ---- The distance display ----

void CheckPointController::ShowDistance(engine::Transform*) {
    showDist = true;
    UIController& menus = *main;
    Checked(menus.distance_txt.get()).gameObject().SetActive(true);
    menus.arrowDirection->SetActive(true);
}

void CheckPointController::HideDistance() {
    showDist = false;
    UIController& menus = *main;
    Checked(menus.distance_txt.get()).gameObject().SetActive(false);
    menus.arrowDirection->SetActive(false);
}

// ---- Stage counters ----

void CheckPointController::SniperEnKilled() {
    killed += 1;
    // Equality makes the stage end exactly once: kill 5 passes, while kill 6 returns here and
    // cannot pull a chain that has moved on back to 6.
    if (killed != sniperEnemyCount) return;
    Checked(blockSniperWall->GetComponent<engine::BoxCollider>()).enabled = false;
    showNext(6, true);
}

void CheckPointController::PracticeEnKilled() {
    prkilled += 1;
    if (prkilled != practiceEnemyCount) return;
    // Stored first: however the popup is closed, the next start of the scene is the mission.
    engine::PlayerPrefs::SetInt("PracticeComplete", 1);
    menukit::PopupDialog* popup = menukit::PopupDialog::Instance.get();
    if (!popup) return;
    popup->Show("Practice", "Training Complete", "OK", "OK",
                "Well done Zavedo. Your training is complete. Now you will be assigned a very "
                "important task. Gear up !",
                [] {
                    // The dialog is looked up again when OK is pressed, since the one that was
                    // shown may be gone by then; the scene loads either way.
                    if (auto* dialog = menukit::PopupDialog::Instance.get()) dialog->Hide();
                    engine::SceneManager::LoadScene(kTrainingCompleteScene);
                });
}

// ---- The kit camera's far clip plane ----

void CheckPointController::ReduceFar() {
    Invoke(&CheckPointController::reduce, kReduceFarDelay);
}

void CheckPointController::reduce() {
    SetKitFarClipPlane(kFarPlaneNormal);
}

void CheckPointController::SetKitFarClipPlane(float distance) {
    // The camera is searched for on each call, so no reference is kept and checkpoint 10 can call
    // this without the controller's instance.
    Checked(engine::FindObjectOfType<shooter::PlayerCamera>()).SetFarClipPlane(distance);
}
