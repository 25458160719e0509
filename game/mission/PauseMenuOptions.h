#pragma once
// PauseMenuOptions: the pause menu's description of the entry under the pointer. The scene binds
// each entry's pointer-enter to OnHoverTextChange with the entry's name; opening the pause menu
// calls Init.
//
//   "Resume"     "Resumes the Game."             options hidden
//   "Options"    "Change graphics Options."      options shown
//   "Main Menu"  "Go back to Main Menu."         options hidden
//   "Load Game"  "Load previously Saved Game."   options hidden
//   "Save Game"  "Save your game progression."   options hidden
// Any other name only changes the entry label.
#include <string>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine

class PauseMenuOptions : public engine::Behaviour {
public:
    // ---- Scene settings ----
    engine::Ref<engine::Text> SelectedItemText;       // the entry's name
    engine::Ref<engine::Text> SelectedItemInfoText;   // its description
    engine::Ref<engine::GameObject> OptionsContainer; // the graphics options

    // ---- Operations ----
    // "Resume" with its description, options hidden.
    void Init();
    void OnHoverTextChange(std::string name);

    void Reflect(engine::Visitor& v) override;
};
