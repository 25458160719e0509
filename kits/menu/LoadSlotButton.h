#pragma once
// LoadSlotButton: one saved-game slot of a load menu, showing the slot's name and its mission
// percentage.
//
// The labels come from the slot's records in the preference store (N = `slotNumber`):
//   - when "slot_" + N reads N (the slot holds a save): the name label shows "slot_saveName_" + N,
//     the percentage label the float "slot_savePercentage_" + N in its shortest decimal text
//     followed by "%" (36.5 -> "36.5%", 40 -> "40%"), and `sceneName` becomes "slot_sceneName_" +
//     N;
//   - a slot without a save keeps the labels and the scene name it was configured with;
//   - the quick-save slot (N equal to "quickSaveSlot", 0 when missing) shows an empty percentage.
// The button reads them when it wakes, then registers with the scene's in-game menus (if any),
// which refresh every registered button whenever the in-game load menu opens.
//
// Loading (the click of its Button, on this object or set in `button`), N = slotNumber and
// S = sceneName:
//   - the save-state service holds slot N: time scale 1, the scene's fader fades into
//     "LoadingScreen" (at once without a fader), "slotLoaded_" = N, "sceneToLoad" = S,
//     "playloadedGame" = 1, "saveSlot" = N;
//   - otherwise, when S is not empty: time scale 1, the object tagged "Player" is destroyed,
//     "slotLoaded_" = N, "sceneToLoad" = S, the fade into "LoadingScreen";
//   - otherwise nothing.
//
// Sections: scene settings · labels · loading.
#include <string>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Text;
} // namespace engine

namespace menukit {

class LoadSlotButton : public engine::Behaviour {
public:
    static constexpr const char* kLoadingScene = "LoadingScreen";

    // ---- Scene settings ----
    int slotNumber = 1;                    // 1 or more; 0 would always read as filled
    engine::Ref<engine::Text> nameText;    // the slot's name label
    engine::Ref<engine::Text> percentText; // the slot's percentage label
    std::string sceneName;                 // the scene a load of this slot starts
    engine::Ref<engine::Button> button;    // on this object when not set

    // ---- Labels ----
    // Re-reads the slot's records into the labels and `sceneName` (see above). Missing label
    // references are skipped.
    void RefreshSlot();

    // ---- Loading ----
    void LoadSlot();

    void Reflect(engine::Visitor& v) override;

protected:
    void Awake() override;
};

} // namespace menukit
