/*
 * Runs one checkpoint from the player's entry to its closing. OnTriggerEnter switches the distance
 * display off, then either shows the objectives kept for this number or, at 13, starts the escape.
 * The dialog's button leads to Confirm, which switches on what the stage needs and closes the
 * checkpoint through the shared Close template; the controller also calls Confirm directly when a
 * saved game resumes. The escape runs on two delayed calls, each scheduled by the step before it.
 * The disabled trigger volume doubles as the saved sign of a confirmed checkpoint, so closing has
 * to switch it off.
 */
#include "game/mission/Checked.h"
#include "game/mission/CheckPoint.h"

#include <iterator>
#include <typeinfo>
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/Visitor.h"
#include "kits/menu/PopupDialog.h"
#include "kits/minimap/MinimapMarker.h"
#include "game/hud/Fader.h"
#include "game/hud/StatusBar.h"
#include "game/mission/CheckPointController.h"
#include "game/mission/UIController.h"
#include "game/mission/myGameManager.h"
#include "game/services/AdsManager.h"

namespace {

struct ObjectivePopup {
    const char* heading;
    const char* instruction;
};

// The objectives each checkpoint hands out; 7 and 13 have none.
const ObjectivePopup* PopupFor(int32_t number) {
    // The array index is the checkpoint number, so the empty row for 7 must stay or the texts of 8
    // to 12 would shift. Static storage keeps the returned pointer valid after the call.
    static const ObjectivePopup kPopups[] = {
        {"Objective", "1. Shoot all three targets with pistol\n2. Move to the next checkpoint"},
        {"Objective", "1. Shoot the moving targets with pistol\n2. Go to the next checkpoint"},
        {"Objective", "1. Grab the assault rifle.\n2. Kill the enemy soldiers on the bridge."},
        {"Objective", "1. Avoid the camera on warehouse.\n2. Get inside and grab assault gun."},
        {"Objectives", "1. Go to the top floor's balcony of this building.\n2. Kill all enemies "
                       "from the balcony"},
        {"Objectives", "1. Grab the sniper\n2. Kill all enemies from the balcony"},
        {"Objectives", "1. Get inside this building.\n2. Hack the computer to get your partner's "
                       "location\n3. Rescue him from the enemies."},
        {nullptr, nullptr},
        {"Objectives", "1. Destroy the convoy jeep before the base commander escapes.\n2. Kill "
                       "all enemies in your way"},
        {"Objectives", "1. Find the hard disk containing all secret plans of enemies to launch "
                       "nuclear attacks."},
        {"Objective", "1. Military officials are escaping the base on a helicopter. They have all "
                      "important information about the nuclear attacks\n2. Destroy the "
                      "helicopter passing above before they escape.\n"},
        {"Objective", "1. Captain Dorida is held hostage in this building.\n2. Kill the enemy and "
                      "rescue him. 3. Hack the computer and call for air support to escape this "
                      "base.\n"},
        {"Objective",
         "1. Air support has arrived.\n2. Get in the helicopter and escape this base."},
    };
    // With 13 rows, 12 is the last number accepted: 13 fails the range test and 7 fails the
    // heading test. Null tells the caller to show no dialog.
    if (number < 0 || number >= int32_t(std::size(kPopups)) || !kPopups[number].heading)
        return nullptr;
    return &kPopups[number];
}

CheckPointController& Controller() {
    return Checked(CheckPointController::instance.get());
}

// ---- Closing steps of a checkpoint ----

void MarkerOff(engine::GameObject& go) {
    if (auto* marker = go.GetComponent<minimap::MinimapMarker>()) marker->SetVisible(false);
}

// The volume is required, unlike the minimap marker: an object without a BoxCollider throws here.
// CheckPointController::Capture reads this flag to decide whether the checkpoint was confirmed.
void VolumeOff(engine::GameObject& go) {
    Checked(go.GetComponent<engine::BoxCollider>()).enabled = false;
}

void MarkerInLevelOff(engine::GameObject& go) {
    go.transform().GetChild(0).gameObject().SetActive(false);
}

void HidePopup() {
    if (auto* popup = menukit::PopupDialog::Instance.get()) popup->Hide();
}

// Marker off, the stage action, volume off, child 0 off, dialog hidden; with `stageLast` the
// stage action comes after the volume and child 0 instead.
template <class Stage> void Close(engine::GameObject& go, bool stageLast, Stage&& stage) {
    MarkerOff(go);
    // If the action throws here, for example on an unset scene reference, the volume is still
    // enabled and the checkpoint can be entered again.
    if (!stageLast) stage();
    VolumeOff(go);
    MarkerInLevelOff(go);
    if (stageLast) stage();
    HidePopup();
}

} // namespace

void CheckPoint::Reflect(engine::Visitor& v) {
    v.Field("escapeHeliStatic", escapeHeliStatic);
    v.Field("escapeHeliAnim", escapeHeliAnim);
    v.Field("Jeep", Jeep);
    v.Field("sniperEnemies", sniperEnemies);
    v.Field("normalHeli", normalHeli);
    v.Field("checkPtNumber", checkPtNumber);
}

void CheckPoint::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // Comes before the number is looked at, so checkpoint 7 hides the display too. It stays hidden
    // if the player declines the dialog, until ShowDistance runs again.
    Controller().HideDistance();
    if (checkPtNumber == 13) {
        StartEscape();
        return;
    }
    if (const ObjectivePopup* popup = PopupFor(checkPtNumber))
        ShowObjectivePopup(popup->heading, popup->instruction);
}

void CheckPoint::ShowObjectivePopup(const char* heading, const char* instruction) {
    menukit::PopupDialog* dialog = menukit::PopupDialog::Instance.get();
    if (!dialog) return;
    // The button may be pressed much later, so the lambda holds a Ref and tests it at that moment
    // instead of keeping a bare pointer to the checkpoint.
    auto confirm = [self = engine::Ref<CheckPoint>(this)] {
        if (self) self->Confirm();
    };
    // Only the jeep's popup gives the negative button an action of its own; elsewhere it just
    // closes the dialog and the checkpoint stays armed.
    menukit::PopupDialog::Action negative;
    if (checkPtNumber == 8) negative = confirm;
    dialog->Show("Objective", heading, "Confirm", "Confirm", instruction, confirm, negative);
}

// Must work with no dialog open, because Resume and Start in the controller call it for a
// checkpoint that was confirmed before the save.
void CheckPoint::Confirm() {
    engine::GameObject& go = gameObject();
    switch (checkPtNumber) {
    case 0:
    case 1:
        Close(go, true, [] { Checked(Controller().joystick.get()).SetActive(false); });
        break;
    case 2:
    case 3:
        Close(go, false, [] {});
        break;
    case 4:
        // Shows checkpoint 5 at once, so this one is already off when its closing steps run.
        Close(go, false, [] {
            CheckPointController& controller = Controller();
            Checked(controller.partnerAssets.get()).SetActive(true);
            controller.showNext(5, true);
        });
        break;
    case 5:
        Close(go, false, [this] { Checked(sniperEnemies.get()).SetActive(true); });
        break;
    case 6:
        Close(go, false, [] { Checked(Controller().partnerAssets.get()).SetActive(true); });
        break;
    case 8:
        JeepActive();
        break;
    case 9:
        Close(go, false, [] { Checked(Controller().hardDisk.get()).SetActive(true); });
        break;
    case 10:
        Close(go, false, [this] {
            // The view distance is widened before the helicopter appears; the controller's
            // ReduceFar later brings it back from 100 to 60.
            CheckPointController::SetKitFarClipPlane(CheckPointController::kFarPlaneDuringHeli);
            Checked(normalHeli.get()).SetActive(true);
        });
        break;
    case 11:
        Close(go, false, [] { Checked(Controller().captainHostage.get()).SetActive(true); });
        break;
    case 12:
        // No objective is completed here: 13 - 3 would give 10, past the objectives 1 to 9 that
        // the chain counts.
        Close(go, false, [] { Controller().showNext(13, false); });
        break;
    default:
        break;
    }
}

void CheckPoint::JeepActive() {
    // The volume is off before the jeep wakes, the reverse of the order used for checkpoints 5 and
    // 9.
    Close(gameObject(), true, [this] { Checked(Jeep.get()).SetActive(true); });
}

// ---- The escape ----

void CheckPoint::StartEscape() {
    engine::GameObject& go = gameObject();
    MarkerOff(go);
    engine::GameObject& fade = Checked(Checked(myGameManager::Instance.get()).Fader.get());
    Checked(fade.GetComponent<engine::Animator>()).Play(Fader::kFadeInState);
    Invoke(&CheckPoint::EscapeHeliAnim, kEscapeHeliDelay);
    // Entering again must not schedule a second helicopter swap, so the volume goes off while the
    // first call is still pending.
    VolumeOff(go);
    MarkerInLevelOff(go);
}

void CheckPoint::EscapeHeliAnim() {
    Checked(escapeHeliStatic.get()).SetActive(false);
    Checked(escapeHeliAnim.get()).SetActive(true);
    // Counted from the swap, so the mission ends 1.3 + 7 = 8.3 s after the player entered.
    Invoke(&CheckPoint::GameComplete, kGameCompleteDelay);
}

void CheckPoint::GameComplete() {
    Checked(escapeHeliAnim.get()).SetActive(false);
    // Cleared before the results panel opens, so the flag already says success when openGameOver
    // runs.
    Checked(StatusBar::instance.get()).GameFailed = false;
    Checked(engine::FindObjectOfType<UIController>()).openGameOver();
    if (AdsManager::Instance) AdsManager::Instance->SetEvent("game_complete");
}
