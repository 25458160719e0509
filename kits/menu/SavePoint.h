#pragma once
// SavePoint: a trigger volume of a gameplay scene where the game can be saved. While an object
// tagged "Player" is inside and the save panel's save key goes down, the panel opens
// (SavePanel::OpenAtSavePoint) with this point's name, percentage, id and the active scene's
// name, which the point also keeps in `sceneName`.
//
// Sections: scene settings · opening the panel.
#include <string>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace menukit {

class SavePanel;

class SavePoint : public engine::Behaviour {
public:
    // ---- Scene settings ----
    std::string savePointName = "Save Point";  // shown on the chosen slot while it is saved
    float percentage = 0.f;                    // shown with "%" on the chosen slot
    int id = 0;                                // stored as "saveTriggerId_" + slot
    engine::Ref<engine::Transform> spawnPoint; // where a load at this point would place the player
    engine::Ref<SavePanel> panel;              // the scene's save panel when not set
    // ---- Run-time state ----
    std::string sceneName; // the active scene when the panel was last opened here
    bool isPlayerInside = false;

    // ---- Opening the panel ----
    void OpenPanel();

    void Reflect(engine::Visitor& v) override;

protected:
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

} // namespace menukit
