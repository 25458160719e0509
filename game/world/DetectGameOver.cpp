/*
 * Picks a text by the tag of what entered and opens the popup with FailMission as its callback.
 * The mission is therefore not failed on contact but when the dialog calls back.
 */
#include "game/world/DetectGameOver.h"

#include <string>
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "kits/menu/PopupDialog.h"
#include "game/hud/StatusBar.h"
#include "game/mission/UIController.h"

namespace {
void FailMission() {
    StatusBar::instance->GameFailed = true;
    engine::Ref<UIController>(engine::FindObjectOfType<UIController>())->openGameOver();
    // The popup is hidden last, and only if one still exists.
    if (auto* popup = menukit::PopupDialog::Instance.get()) popup->Hide();
}
} // namespace

void DetectGameOver::Reflect(engine::Visitor&) {}

void DetectGameOver::OnTriggerEnter(engine::Collider& other) {
    std::string instruction;
    if (other.CompareTag("Jeep"))
        instruction = kJeepEscaped;
    else if (other.CompareTag("heli"))
        instruction = kHeliEscaped;
    else
        return;
    engine::Ref<menukit::PopupDialog>(menukit::PopupDialog::Instance)
        ->Show("Objective", "Mission Failed", "OK", "OK", instruction, FailMission);
}
