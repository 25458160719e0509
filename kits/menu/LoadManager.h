#pragma once
// LoadManager: the scene's load manager. At its first frame it reads "slotLoaded_" as the
// loaded slot, collects the scene's save points and, when the loaded slot is not 0, reads
// "saveTriggerId_" + slot as the loaded save point's id; then it hides the in-game menus.
//
// PlacePlayer puts the object tagged "Player" at the slot's stored placement:
// "saveTriggerId_" + slot + "_posX", "_posY", "_posZ", turned by the stored x, y, z of its
// rotation quaternion with w rebuilt as the non-negative root of 1 - x² - y² - z². A game entered
// from a slot ("playloadedGame" 1) whose placement is stored (a full save made it) is placed so
// at the first frame as well, after the scene's own start placement: the scene wakes its load
// manager after the mission manager, which puts the player at the mission's start point. A fresh
// start (slot 0, -1) and a quick-saved slot (no placement; the save panel's quick load moves the
// player) are left where they are; so is PlacePlayer called without a stored placement.
//
// Sections: run-time state · placement.
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace menukit {

class SavePoint;

class LoadManager : public engine::Behaviour {
public:
    // ---- Run-time state ----
    int loadedSlot = 0;
    int loadedSavePointId = 0;
    std::vector<engine::Ref<SavePoint>> savePoints;

    // ---- Placement ----
    void PlacePlayer();

    void Reflect(engine::Visitor& v) override;

protected:
    void Start() override;
};

} // namespace menukit
