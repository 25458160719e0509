/*
 * Checks how the name of a hovered pause menu entry turns into a title, a description and a shown
 * or hidden options container. Both tests build a fresh PauseMenu, pass names to OnHoverTextChange
 * and read the two texts and the container back. Init is checked as the way back to the Resume
 * entry.
 */
#include "game/mission/PauseMenuOptions.h"

#include <gtest/gtest.h>
#include <string>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
struct PauseMenu {
    // Members are built in declaration order, so the engine exists before the initialiser of
    // options creates its object, and it is destroyed last.
    Engine engine;
    PauseMenuOptions* options = GameObject::Create("PauseMenu")->AddComponent<PauseMenuOptions>();
    PauseMenu() {
        options->SelectedItemText = GameObject::Create("Item")->AddComponent<Text>();
        options->SelectedItemInfoText = GameObject::Create("Info")->AddComponent<Text>();
        options->OptionsContainer = GameObject::Create("Options");
    }
};
} // namespace

TEST(PauseMenuOptions, EachEntryShowsItsDescriptionAndOnlyOptionsShowsTheGraphicsOptions) {
    struct Case {
        const char* name;
        const char* info;
        bool options;
    };
    const Case cases[] = {
        {"Resume", "Resumes the Game.", false},
        {"Options", "Change graphics Options.", true},
        {"Main Menu", "Go back to Main Menu.", false},
        {"Load Game", "Load previously Saved Game.", false},
        {"Save Game", "Save your game progression.", false},
    };
    PauseMenu m;
    for (const Case& c : cases) {
        // Starts the container in the opposite state, so the check below passes only if the hover
        // call sets it: for "Options" it starts hidden and must be shown, for "Resume" it starts
        // shown and must be hidden.
        m.options->OptionsContainer->SetActive(!c.options);
        m.options->OnHoverTextChange(c.name);
        EXPECT_EQ(m.options->SelectedItemText->text, c.name);
        EXPECT_EQ(m.options->SelectedItemInfoText->text, c.info);
        EXPECT_EQ(m.options->OptionsContainer->activeSelf(), c.options) << c.name;
    }
}

TEST(PauseMenuOptions, AnUnknownEntryChangesOnlyTheNameAndInitGoesBackToResume) {
    PauseMenu m;
    m.options->OnHoverTextChange("Options");
    m.options->OnHoverTextChange("Credits");
    EXPECT_EQ(m.options->SelectedItemText->text, "Credits");
    EXPECT_EQ(m.options->SelectedItemInfoText->text, "Change graphics Options.");
    EXPECT_TRUE(m.options->OptionsContainer->activeSelf());
    m.options->OnHoverTextChange("resume"); // names are matched exactly
    EXPECT_EQ(m.options->SelectedItemInfoText->text, "Change graphics Options.");

    m.options->Init();
    EXPECT_EQ(m.options->SelectedItemText->text, "Resume");
    EXPECT_EQ(m.options->SelectedItemInfoText->text, "Resumes the Game.");
    EXPECT_FALSE(m.options->OptionsContainer->activeSelf());
}
