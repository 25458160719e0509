/*
 * Links one slot's button and labels to the save panel: a click passes this object to
 * SavePanel::ChooseSlot, and the panel calls RefreshSlot back after a full save. Start settles
 * whether this is the quick-save button; from then on that flag blocks ChooseSlot and keeps the
 * percentage label empty.
 */
#include "kits/menu/SaveSlotButton.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Visitor.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "kits/menu/SavePanel.h"
#include "kits/menu/SlotLabels.h"

namespace menukit {

void SaveSlotButton::Reflect(engine::Visitor& v) {
    v.Field("slotNumber", slotNumber);
    v.Field("nameText", nameText);
    v.Field("percentText", percentText);
    v.Field("button", button);
    v.Field("panel", panel);
    v.Field("isQuickSaveButton", isQuickSaveButton);
}

SavePanel* SaveSlotButton::Panel() {
    if (!panel) panel = engine::FindObjectOfType<SavePanel>();
    return panel.get();
}

void SaveSlotButton::Awake() {
    if (!button) button = GetComponent<engine::Button>();
    if (engine::Button* b = button.get()) b->onClick.AddListener(this, &SaveSlotButton::ChooseSlot);
}

void SaveSlotButton::Start() {
    RefreshSlot();
    if (slotNumber != engine::PlayerPrefs::GetInt("quickSaveSlot", 1)) return;
    isQuickSaveButton = true;
    if (engine::Button* b = button.get()) b->interactable = false;
    if (engine::Text* label = percentText.get()) label->text.clear();
    if (SavePanel* p = Panel())
        p->SetQuickSaveTarget(nameText.get(), percentText.get(), slotNumber);
}

void SaveSlotButton::RefreshSlot() {
    ReadSlotLabels(slotNumber, nameText.get(), percentText.get());
    // Runs after the read because ReadSlotLabels fills in a percentage for any filled slot,
    // although QuickSave stores none.
    if (isQuickSaveButton)
        if (engine::Text* label = percentText.get()) label->text.clear();
}

void SaveSlotButton::ChooseSlot() {
    // Needed besides the non-interactable Button, since code can call this method without a click.
    if (isQuickSaveButton) return;
    if (SavePanel* p = Panel()) p->ChooseSlot(*this);
}

} // namespace menukit
