#pragma once
// SlotLabels: how a save-slot or load-slot button shows the records of slot N.
//
// When "slot_" + N reads N (the slot holds a save) the name label shows "slot_saveName_" + N and
// the percentage label the float "slot_savePercentage_" + N in its shortest decimal text followed
// by "%" (36.5 -> "36.5%", 40 -> "40%"; a stored value that is not a finite number shows "0%");
// the scene name, when asked for, becomes "slot_sceneName_" + N. A slot without a save leaves
// everything as it was. Missing labels are skipped.
#include <string>

namespace engine {
class Text;
}

namespace menukit {

// Fills the labels from slot `slot`; true when the slot holds a save.
bool ReadSlotLabels(int slot, engine::Text* name, engine::Text* percent,
                    std::string* sceneName = nullptr);
// The label text of a stored percentage (see above).
std::string PercentText(float percentage);

} // namespace menukit
