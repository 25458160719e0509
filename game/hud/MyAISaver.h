#pragma once
// MyAISaver: keeps one NPC's fate (alive, or dead and where it lay) in the mission manager's
// saved-game records, under `aiKey`.
//
// - First frame its object is active (Start): registers a record (alive, at the NPC's current
//   placement) with myGameManager::Instance; when the game was entered from a slot
//   ("playloadedGame" 1) it then reads the slot's record back (OnLoadAIData).
// - The NPC's death (the kit's NpcDamage::onDeath on the same object) and the destruction of its
//   object both mark the record dead at the NPC's placement of that moment, so a save made while
//   the corpse still lies there already counts the kill. A saver without key records nothing.
// - A loaded dead NPC (ApplyData) leaves a copy of its damage component's dead-replacement
//   template at the stored position, turned as the NPC starts, and its object is destroyed; the
//   record keeps the stored corpse position, so saving again keeps the corpse where it lay. The
//   checkpoint chain counts the NPC for its stage (GameNpcDamage::RestoredDead).
//
// Keys of slot N ("saveSlot"), K = aiKey: K + "_dead" + N (1 dead), K + "_position.x" + N, ".y",
// ".z" (the corpse, dead only). Written by myGameManager::SaveMyAIDataToPrefs.
#include <string>
#include "engine/core/Behaviour.h"
#include "game/mission/MyAIData.h"

class MyAISaver : public engine::Behaviour {
public:
    // ---- Scene settings ----
    std::string aiKey; // unique and not empty within the scene

    void Reflect(engine::Visitor& v) override;

    // ---- Loading ----
    // Reads slot "saveSlot"'s record of aiKey, copies it into the manager's record and applies it.
    void OnLoadAIData();
    // A dead record replaces the NPC by its corpse (see above); an alive one changes nothing.
    void ApplyData(const MyAIData& data);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void RecordDeath();

    bool restoredDead_ = false;          // removed by ApplyData: the record keeps...
    engine::Vector3 restoredPosition_{}; // ...the stored corpse position
};
