#pragma once
// CheckPoint: one checkpoint volume of the scene's checkpoint chain (see CheckPointController).
//
// The checkpoint's object carries a box trigger volume, a child 0 (its visible marker in the
// level) and, where the scene gives one, a minimap::MinimapMarker. When an object tagged
// "Player" enters the volume, the controller's distance display is hidden and the checkpoint
// presents its objectives in the popup dialog ("Objective" popup, both buttons "Confirm"):
//
//   0, 1  training target ranges      confirm: joystick hidden
//   2     training bridge             confirm: nothing more
//   3     warehouse rifle             confirm: nothing more
//   4     balcony approach            confirm: partner stage on, checkpoint 5 shown, objective 2
//   5     sniper balcony              confirm: this checkpoint's sniperEnemies on
//   6     partner building            confirm: partner stage on
//   7     (no popup; left when the villain dies)
//   8     convoy jeep                 both buttons: JeepActive
//   9     hard disk                   confirm: hard disk on
//   10    escaping helicopter         confirm: kit camera far plane 100, normalHeli on
//   11    captain hostage             confirm: captain stage on
//   12    air support                 confirm: checkpoint 13 shown
//   13    (no popup; the escape starts on entry and ends the mission)
//
// Confirming closes the checkpoint: its minimap marker off (when present), its trigger volume
// off, its child 0 deactivated and the dialog hidden, with the stage action second (0, 1 and 8:
// after the volume and child 0). The negative button of every popup but 8's only closes the
// dialog, so the checkpoint stays armed and asks again when the player walks in once more.
// Numbers without a popup or escape do nothing but hide the distance.
//
// Sections: scene settings · stage and escape actions.
#include <cstdint>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class CheckPoint : public engine::Behaviour {
public:
    static constexpr float kEscapeHeliDelay = 1.3f;  // fade to helicopter swap, seconds
    static constexpr float kGameCompleteDelay = 7.f; // helicopter swap to the results panel

    // ---- Scene settings, in declaration order (each used by one checkpoint) ----
    engine::Ref<engine::GameObject> escapeHeliStatic; // 13: the standing escape helicopter
    engine::Ref<engine::GameObject> escapeHeliAnim;   // 13: the one that flies off
    engine::Ref<engine::GameObject> Jeep;             // 8: the convoy jeep
    engine::Ref<engine::GameObject> sniperEnemies;    // 5: the enemies below the balcony
    engine::Ref<engine::GameObject> normalHeli;       // 10: the escaping helicopter
    int32_t checkPtNumber = 0;                        // this checkpoint's place in the chain

    void Reflect(engine::Visitor& v) override;

    // ---- Stage and escape actions ----
    // The confirm action of this checkpoint's popup (the positive button; also the negative one
    // for checkpoint 8). Numbers without a popup do nothing.
    void Confirm();
    // Checkpoint 8's confirm action: closes the checkpoint and activates the jeep.
    void JeepActive();
    // The escape, 1.3 s after entering checkpoint 13: the standing helicopter is swapped for the
    // flying one, and GameComplete follows 7 s later.
    void EscapeHeliAnim();
    // The mission's successful end: the flying helicopter goes, the HUD's GameFailed is cleared,
    // the results panel opens and "game_complete" is sent (when the analytics facade exists).
    void GameComplete();

protected:
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void ShowObjectivePopup(const char* heading, const char* instruction);
    void StartEscape();
};
