#pragma once
// What the save panel's full save asks of a gameplay scene, without knowing the game behind it.
// The game's mission manager implements WorldRecords and its HUD StatisticsRecords; the panel
// finds them with Find() (also on objects switched off: the save point hides the HUD's canvas)
// and skips a part the scene does not have.
//
// A full save of slot N calls, in this order: WorldRecords::SaveMyAIDataToPrefs() (with "saveSlot"
// already N), StatisticsRecords::GetGamePercent(N) (which also stores the player's placement),
// StatisticsRecords::saveGame(N).
#include "engine/core/GameObject.h"

namespace menukit {

// The mission's records: enemies, objects and objectives of the slot stored under "saveSlot".
class WorldRecords {
public:
    virtual ~WorldRecords() = default;
    static WorldRecords* Find() { return engine::FindObjectOfType<WorldRecords>(true); }
    virtual void SaveMyAIDataToPrefs() = 0;
};

// The HUD's records: the player's placement and the mission statistics of slot `slot`.
class StatisticsRecords {
public:
    virtual ~StatisticsRecords() = default;
    static StatisticsRecords* Find() { return engine::FindObjectOfType<StatisticsRecords>(true); }
    // Stores the placement keys and answers the mission percentage, 0..100.
    virtual float GetGamePercent(int slotId) = 0;
    virtual void saveGame(int slot) = 0;
};

} // namespace menukit
