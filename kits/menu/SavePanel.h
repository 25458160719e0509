#pragma once
// SavePanel: the save-slot panel of a gameplay scene. It sits on the in-game menus' object, whose
// every panel opening and closing plays the panel's click sound, and writes the saved-game
// records of a slot.
//
// Opening at a save point (SavePoint calls OpenAtSavePoint when the player presses `saveKey`
// inside it): every shown canvas of the scene except the one holding `panel` is switched off and
// remembered, the time scale becomes 0.0000001, `panel` is switched on, the save point's name,
// percentage, id and scene are kept and the in-game menus raise their pause event.
//
// Choosing a slot (a SaveSlotButton's click) makes that button the target and shows
// `confirmation`. Confirming writes slot N in this order (the stored format):
//   "saveSlot" = N; the mission's world records (WorldRecords); the save-state service's slot N;
//   the target's labels show the save point's name and percentage + "%"; "slot_" + N = N;
//   "slot_saveName_" + N = "Save Point " + N; "slot_savePercentage_" + N = the HUD's
//   GetGamePercent(N) (which first stores the placement keys); "saveTriggerId_" + N = the save
//   point's id; "slot_sceneName_" + N = the active scene's name; the HUD's statistics (saveGame);
//   then the target re-reads its labels, the question closes and the click sound plays.
// Declining closes the question and writes nothing.
//
// Quick save (`quickSaveKey` going down while the panel is active), Q = quickSaveSlot: the
// quick-save button's labels show "Quicksave : " + scene name and ""; the save-state service
// saves slot Q; "QuickSaveDataIsPresent" = 1; "slot_" + Q = Q; "slot_saveName_" + Q = that name;
// "slot_sceneName_" + Q = the scene name; "player.position.x", ".y", ".z" = the position of the
// object tagged "Player"; the scene object "SaveText" plays "SaveTextHUD" unless its animator is
// between two states. Nothing else is written and "saveSlot" stays.
//
// Quick load: 0.1 s after the panel starts, when "slotLoaded_" equals the quick-save slot as the
// panel knows it then (and that is not 0), the object tagged "Player" is moved to the quick-saved
// position.
//
// Closing brings back the remembered canvases, sets the time scale to 1, hides `panel`, hides the
// in-game menus 0.2 s later and raises their unpause event.
//
// Sections: scene settings · run-time state · sounds · opening and closing · saving.
#include <string>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Text;
} // namespace engine

namespace menukit {

class SaveSlotButton;

class SavePanel : public engine::Behaviour {
public:
    static constexpr float kSavePointTimeScale = 0.0000001f;

    // ---- Scene settings ----
    std::string clickSound = "Click";      // the sound player's entry played by PlayClickSound
    std::string saveKey = "e";             // opens the panel at a save point
    std::string quickSaveKey = "f5";       // quick save while the panel is active
    int quickSaveSlot = 1;                 // replaced by the quick-save button's number
    engine::Ref<engine::GameObject> panel; // the slot list shown at a save point
    engine::Ref<engine::GameObject> confirmation; // the question shown once a slot is chosen
    engine::Ref<engine::Button> confirmButton;    // the question's yes: ConfirmSave
    engine::Ref<engine::Button> declineButton;    // the question's no: DeclineSave
    engine::Ref<engine::Button> closeButton;      // ClosePanel

    // ---- Run-time state ----
    std::string savePointName; // from the save point the panel was opened at
    float savePointPercentage = 0.f;
    int savePointId = 0;
    std::string savePointScene;
    engine::Ref<SaveSlotButton> target; // the chosen slot
    int targetSlot = 0;
    engine::Ref<engine::Text> quickNameText; // the quick-save button's labels
    engine::Ref<engine::Text> quickPercentText;
    std::vector<engine::Ref<engine::Canvas>> hiddenCanvases; // switched off at the opening

    // ---- Sounds ----
    // Plays `clickSound` through the scene's sound player; nothing when there is no player.
    void PlayClickSound();

    // ---- Opening and closing ----
    void OpenAtSavePoint(const std::string& name, float percentage, int id,
                         const std::string& sceneName);
    void ClosePanel();

    // ---- Saving ----
    // The target slot, from a save-slot button's click; shows the question.
    void ChooseSlot(SaveSlotButton& button);
    void ConfirmSave(); // the full save of the target slot (nothing without a target)
    void DeclineSave();
    void QuickSave();
    // The quick-save button hands over its labels and number when it starts.
    void SetQuickSaveTarget(engine::Text* name, engine::Text* percent, int slot);

    void Reflect(engine::Visitor& v) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void QuickLoad();
    void HideMenus();
};

} // namespace menukit
