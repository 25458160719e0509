/*
 * Swaps a gameplay scene in and out of a near-frozen saving state and writes a slot's records to
 * PlayerPrefs and the save-state service. OpenAtSavePoint and ChooseSlot leave the save point's
 * values and the chosen slot in fields, and ConfirmSave reads them later, so a full save needs
 * both calls first. hiddenCanvases carries the switched-off canvases from the opening to
 * ClosePanel. Quick save skips that path: it works on the slot and labels handed to
 * SetQuickSaveTarget, and QuickLoad reads back the position it stored.
 */
#include "kits/menu/SavePanel.h"

#include <algorithm>
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/reflect/Visitor.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "kits/menu/ConfigStore.h"
#include "kits/menu/InGameMenus.h"
#include "kits/menu/SaveRecords.h"
#include "kits/menu/SaveSlotButton.h"
#include "kits/menu/SlotLabels.h"
#include "kits/menu/SoundPlayer.h"
#include "kits/shooter/SaveState.h"

namespace menukit {

using engine::PlayerPrefs;

namespace {

// Climbs from `object` through its parents looking for `candidate`. A null object gives false, so
// with no `panel` set no canvas is spared at the opening.
bool IsAncestorOrSelf(const engine::GameObject& candidate, const engine::GameObject* object) {
    for (const engine::Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &candidate) return true;
    return false;
}

std::string ActiveSceneName() {
    return engine::SceneManager::GetActiveScene().name;
}

} // namespace

void SavePanel::Reflect(engine::Visitor& v) {
    v.Field("clickSound", clickSound);
    v.Field("saveKey", saveKey);
    v.Field("quickSaveKey", quickSaveKey);
    v.Field("quickSaveSlot", quickSaveSlot);
    v.Field("panel", panel);
    v.Field("confirmation", confirmation);
    v.Field("confirmButton", confirmButton);
    v.Field("declineButton", declineButton);
    v.Field("closeButton", closeButton);
    v.Field("savePointName", savePointName);
    v.Field("savePointPercentage", savePointPercentage);
    v.Field("savePointId", savePointId);
    v.Field("savePointScene", savePointScene);
    v.Field("target", target);
    v.Field("targetSlot", targetSlot);
    v.Field("quickNameText", quickNameText);
    v.Field("quickPercentText", quickPercentText);
    v.Field("hiddenCanvases", hiddenCanvases);
}

void SavePanel::PlayClickSound() {
    if (SoundPlayer* sounds = SoundPlayer::Instance.get()) sounds->Play(clickSound);
}

// ---- Lifecycle ----

void SavePanel::Awake() {
    if (engine::Button* b = confirmButton.get())
        b->onClick.AddListener(this, &SavePanel::ConfirmSave);
    if (engine::Button* b = declineButton.get())
        b->onClick.AddListener(this, &SavePanel::DeclineSave);
    if (engine::Button* b = closeButton.get()) b->onClick.AddListener(this, &SavePanel::ClosePanel);
}

void SavePanel::Start() {
    // The delay lets the slot buttons' Start run first: one of them replaces quickSaveSlot through
    // SetQuickSaveTarget, and QuickLoad has to compare with that number.
    Invoke(&SavePanel::QuickLoad, 0.1f);
}

void SavePanel::Update() {
    if (!quickSaveKey.empty() && engine::Input::GetKeyDown(quickSaveKey)) QuickSave();
}

void SavePanel::QuickLoad() {
    // The test for 0 is needed because a missing "slotLoaded_" also reads as 0 and would otherwise
    // match an unset slot. With quickSaveSlot 1, a loaded slot 2 leaves the player where the scene
    // put it.
    if (quickSaveSlot == 0 || PlayerPrefs::GetInt("slotLoaded_") != quickSaveSlot) return;
    engine::GameObject* player = engine::GameObject::FindWithTag("Player");
    if (!player) return;
    player->transform().SetPosition({PlayerPrefs::GetFloat("player.position.x"),
                                     PlayerPrefs::GetFloat("player.position.y"),
                                     PlayerPrefs::GetFloat("player.position.z")});
}

// ---- Opening and closing ----

void SavePanel::OpenAtSavePoint(const std::string& name, float percentage, int id,
                                const std::string& sceneName) {
    hiddenCanvases.clear();
    for (engine::Canvas* canvas : engine::FindObjectsOfType<engine::Canvas>()) {
        // Switching off an object also hides everything below it, so a canvas above `panel` has to
        // stay on for the panel to be seen.
        if (IsAncestorOrSelf(canvas->gameObject(), panel.get())) continue;
        hiddenCanvases.emplace_back(canvas);
    }
    for (const engine::Ref<engine::Canvas>& canvas : hiddenCanvases)
        canvas->gameObject().SetActive(false);
    // Tiny but above 0: ten real seconds pass as 0.000001 s of game time.
    engine::Time::SetTimeScale(kSavePointTimeScale);
    if (engine::GameObject* shown = panel.get()) shown->SetActive(true);
    savePointName = name;
    savePointPercentage = percentage;
    savePointId = id;
    savePointScene = sceneName;
    if (InGameMenus* menus = InGameMenus::Find()) menus->RaisePause();
}

void SavePanel::ClosePanel() {
    // A canvas destroyed while the panel was open reads as null here and is skipped.
    for (const engine::Ref<engine::Canvas>& canvas : hiddenCanvases)
        if (engine::Canvas* c = canvas.get()) c->gameObject().SetActive(true);
    // Emptied so that a second close does not switch on canvases that something else has hidden
    // since.
    hiddenCanvases.clear();
    engine::Time::SetTimeScale(1.f);
    if (engine::GameObject* shown = panel.get()) shown->SetActive(false);
    // An unanswered question is closed too; otherwise the next opening would start with it showing
    // for the earlier slot.
    if (engine::GameObject* question = confirmation.get()) question->SetActive(false);
    Invoke(&SavePanel::HideMenus, 0.2f);
    if (InGameMenus* menus = InGameMenus::Find()) menus->RaiseUnpause();
}

void SavePanel::HideMenus() {
    if (InGameMenus* menus = InGameMenus::Find()) menus->HideInGameMenus();
}

// ---- Saving ----

void SavePanel::ChooseSlot(SaveSlotButton& button) {
    // The slot number is copied at the click, and ConfirmSave uses the copy. Choosing another slot
    // before answering replaces both values.
    target = button;
    targetSlot = button.slotNumber;
    if (engine::GameObject* question = confirmation.get()) question->SetActive(true);
}

void SavePanel::DeclineSave() {
    if (engine::GameObject* question = confirmation.get()) question->SetActive(false);
}

void SavePanel::ConfirmSave() {
    SaveSlotButton* button = target.get();
    // No slot was chosen, or its button has been destroyed. Leaving before the first write keeps
    // the stored records as they were.
    if (!button) return;
    const int slot = targetSlot;
    const std::string n = std::to_string(slot);
    // Must come before the world records: SaveMyAIDataToPrefs takes no slot argument and works on
    // the slot stored here, so a later write would file them under the previous slot.
    ConfigStore::SetInt(ConfigStore::kSlotKey, slot);
    if (WorldRecords* world = WorldRecords::Find()) world->SaveMyAIDataToPrefs();
    shooter::SaveState::Instance().SaveSlot(slot);
    // These texts last only until RefreshSlot below re-reads the stored records: saving at a point
    // named "Harbour" into slot 2 leaves the label at "Save Point 2".
    if (engine::Text* label = button->nameText.get()) label->text = savePointName;
    if (engine::Text* label = button->percentText.get())
        label->text = PercentText(savePointPercentage);
    // The slot's own number marks it as filled: ReadSlotLabels accepts slot 2 only when "slot_2"
    // reads 2, so this has to be stored before RefreshSlot.
    PlayerPrefs::SetInt("slot_" + n, slot);
    PlayerPrefs::SetString("slot_saveName_" + n, "Save Point " + n);
    StatisticsRecords* statistics = StatisticsRecords::Find();
    PlayerPrefs::SetFloat("slot_savePercentage_" + n,
                          statistics ? statistics->GetGamePercent(slot) : 0.f);
    PlayerPrefs::SetInt("saveTriggerId_" + n, savePointId);
    PlayerPrefs::SetString("slot_sceneName_" + n, ActiveSceneName());
    if (statistics) statistics->saveGame(slot);
    button->RefreshSlot();
    DeclineSave();
    PlayClickSound();
}

void SavePanel::SetQuickSaveTarget(engine::Text* name, engine::Text* percent, int slot) {
    // Either label may be null; QuickSave then skips it. Until this call quick saves go to the
    // slot from the scene settings.
    quickNameText = name;
    quickPercentText = percent;
    quickSaveSlot = slot;
}

void SavePanel::QuickSave() {
    const int slot = quickSaveSlot;
    const std::string n = std::to_string(slot);
    const std::string scene = ActiveSceneName();
    const std::string name = "Quicksave : " + scene;
    if (engine::Text* label = quickNameText.get()) label->text = name;
    if (engine::Text* label = quickPercentText.get()) label->text.clear();
    shooter::SaveState::Instance().SaveSlot(slot);
    PlayerPrefs::SetInt("QuickSaveDataIsPresent", 1);
    PlayerPrefs::SetInt("slot_" + n, slot);
    PlayerPrefs::SetString("slot_saveName_" + n, quickNameText ? quickNameText->text : name);
    PlayerPrefs::SetString("slot_sceneName_" + n, scene);
    // These keys carry no slot number, so there is a single quick-saved position, overwritten each
    // time. Without a player the previous one stays.
    if (engine::GameObject* player = engine::GameObject::FindWithTag("Player")) {
        const engine::Vector3 p = player->transform().position();
        PlayerPrefs::SetFloat("player.position.x", p.x);
        PlayerPrefs::SetFloat("player.position.y", p.y);
        PlayerPrefs::SetFloat("player.position.z", p.z);
    }
    // The notice comes last and is optional: the records are already written when its object or
    // animator is missing.
    if (engine::GameObject* notice = engine::GameObject::Find("SaveText"))
        if (auto* animator = notice->GetComponent<engine::Animator>())
            if (!animator->IsInTransition(0)) animator->Play("SaveTextHUD");
}

} // namespace menukit
