#pragma once
// SaveSlotButton: one slot of the save panel. Clicking it (its Button, on this object or set in
// `button`) makes it the panel's target and shows the panel's confirmation question.
//
// At its first frame it shows the slot's records (SlotLabels) and compares `slotNumber` with
// "quickSaveSlot" (1 when missing): the matching button is the quick-save button: its Button is
// made non-interactable (it cannot take a full save), its percentage label is emptied and it
// hands its labels and number to the panel as the quick-save target.
//
// Sections: scene settings · labels.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Text;
} // namespace engine

namespace menukit {

class SavePanel;

class SaveSlotButton : public engine::Behaviour {
public:
    // ---- Scene settings ----
    int slotNumber = 1;                    // 1 or more; 0 would always read as filled
    engine::Ref<engine::Text> nameText;    // the slot's name label
    engine::Ref<engine::Text> percentText; // the slot's percentage label
    engine::Ref<engine::Button> button;    // on this object when not set
    engine::Ref<SavePanel> panel;          // the scene's save panel when not set
    bool isQuickSaveButton = false;        // run-time: this is the quick-save slot

    // ---- Labels ----
    // Re-reads the slot's records into the labels (the panel's refresh after a save).
    void RefreshSlot();
    // The click: this slot becomes the panel's target. Nothing for the quick-save button.
    void ChooseSlot();

    void Reflect(engine::Visitor& v) override;

protected:
    void Awake() override;
    void Start() override;

private:
    SavePanel* Panel();
};

} // namespace menukit
