/*
 * Keeps the pause menu's label, description and options block in step with the hovered entry. Init
 * sets the opening state, and OnHoverTextChange looks the name up in a fixed table.
 */
#include "game/mission/PauseMenuOptions.h"

#include <string_view>
#include "engine/core/GameObject.h"
#include "engine/reflect/Visitor.h"
#include "engine/ui/Text.h"

namespace {
struct Entry {
    std::string_view name;
    std::string_view info;
    bool showsOptions;
};
constexpr Entry kEntries[] = {
    {"Resume", "Resumes the Game.", false},
    {"Options", "Change graphics Options.", true},
    {"Main Menu", "Go back to Main Menu.", false},
    {"Load Game", "Load previously Saved Game.", false},
    {"Save Game", "Save your game progression.", false},
};
} // namespace

void PauseMenuOptions::Init() {
    // These values repeat the table's Resume row, so a change to one needs the other.
    SelectedItemText->text = "Resume";
    SelectedItemInfoText->text = "Resumes the Game.";
    OptionsContainer->SetActive(false);
}

void PauseMenuOptions::OnHoverTextChange(std::string name) {
    SelectedItemText->text = name;
    for (const Entry& entry : kEntries) {
        // Names must match exactly, including case. An unmatched name arriving after "Options"
        // changes the label but leaves the graphics description and the options block showing.
        if (entry.name != name) continue;
        SelectedItemInfoText->text = entry.info;
        OptionsContainer->SetActive(entry.showsOptions);
        return;
    }
}

void PauseMenuOptions::Reflect(engine::Visitor& v) {
    v.Field("SelectedItemText", SelectedItemText);
    v.Field("SelectedItemInfoText", SelectedItemInfoText);
    v.Field("OptionsContainer", OptionsContainer);
}
