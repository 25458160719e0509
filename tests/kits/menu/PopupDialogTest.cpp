/*
 * Checks the popup dialog through its public calls and its buttons: what Show fills in, which
 * action a click runs and when the box disappears. Most tests use a fixture that builds one dialog
 * and a list of recorded action names, so the order and number of runs can be compared. Each Show
 * replaces the texts and both actions, and a click either runs the given action, leaving the box
 * open, or just hides it. The last test builds the dialog inside scenes instead, to follow the
 * shared Instance across loads and unloads.
 */
#include "kits/menu/PopupDialog.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;
using menukit::PopupDialog;

namespace {
// The member order matters: the dialog's initializer creates objects, so the engine has to be
// constructed before it.
struct DialogFixture {
    Engine engine;
    PopupDialog* dialog = menukit::BuildPopupDialog();
    std::vector<std::string> ran; // actions in the order they ran

    // The name is copied into the action, but the fixture is captured by pointer, so the action
    // must not be run after the fixture is gone.
    PopupDialog::Action Record(std::string name) {
        return [this, name] { ran.push_back(name); };
    }
    // Passes on whether the button accepted the click, which is false while the dialog is hidden.
    bool ClickPositive() { return dialog->positiveButton->Click(); }
    bool ClickNegative() { return dialog->negativeButton->Click(); }
};
} // namespace

TEST(PopupDialog, IsHiddenAtStartAndShowFillsTheWidgetsAndShowsTheBox) {
    DialogFixture f;
    f.engine.Step();
    EXPECT_EQ(PopupDialog::Instance, f.dialog);
    ASSERT_NE(f.dialog->dialogBox, nullptr);
    EXPECT_FALSE(f.dialog->dialogBox->activeSelf());
    EXPECT_FALSE(f.dialog->IsShown());
    EXPECT_FALSE(f.ClickPositive()) << "a hidden dialog takes no clicks";

    // The line break and the run of spaces must reach the label unchanged.
    const std::string instruction = "Hello. \n            Good luck.";
    f.dialog->Show("Welcome", "Greeting", "Confirm", " ok", instruction);
    EXPECT_TRUE(f.dialog->IsShown());
    EXPECT_EQ(f.dialog->dialogBox->name, "Welcome");
    EXPECT_EQ(f.dialog->headingText->text, "Greeting");
    EXPECT_EQ(f.dialog->instructionText->text, instruction);
    EXPECT_EQ(f.dialog->positiveButtonText->text, "Confirm");
    EXPECT_EQ(f.dialog->negativeButtonText->text, " ok");
    EXPECT_TRUE(f.dialog->positiveButton->CanReceiveInput());
    EXPECT_TRUE(f.dialog->negativeButton->CanReceiveInput());

    // The next call renames the box and relabels everything; empty texts are texts too.
    f.dialog->Show("sn", "Warning", "Confirm", "", "Some enemies are still left.");
    EXPECT_EQ(f.dialog->dialogBox->name, "sn");
    EXPECT_EQ(f.dialog->headingText->text, "Warning");
    EXPECT_EQ(f.dialog->negativeButtonText->text, "");
    // Finding the box by path shows that it sits directly under the dialog's object and answers to
    // its new name.
    EXPECT_EQ(GameObject::Find("PopupDialog/sn"), f.dialog->dialogBox.get());

    f.dialog->Hide();
    EXPECT_FALSE(f.dialog->IsShown());
    EXPECT_TRUE(f.engine.log().Errors().empty());
}

TEST(PopupDialog, NeverShowsOrHidesASingleButton) {
    DialogFixture f;
    // Show and Hide may switch the box only. If they switched the buttons as well, this one would
    // come back.
    f.dialog->negativeButton->gameObject().SetActive(false); // a scene with one button
    f.dialog->Show("Practice", "Training Complete", "OK", "OK", "Gear up !", f.Record("load"));
    EXPECT_TRUE(f.dialog->IsShown());
    EXPECT_FALSE(f.dialog->negativeButton->gameObject().activeSelf());
    EXPECT_TRUE(f.dialog->positiveButton->gameObject().activeSelf());
    f.dialog->Hide();
    // activeSelf is the button's own flag, so it stays true although the hidden box above it is
    // inactive.
    EXPECT_TRUE(f.dialog->positiveButton->gameObject().activeSelf());
}

TEST(PopupDialog, AGivenActionRunsWithoutHidingAndAMissingOneOnlyHides) {
    // One click on a freshly shown dialog: which actions were given, which button is pressed, what
    // must have run and whether the box is still open.
    struct Case {
        const char* label;
        bool positiveGiven, negativeGiven;
        bool clickPositive;
        std::vector<std::string> ran;
        bool shownAfter;
    };
    // In both rows without an action for the clicked button, the other button has one, so running
    // the wrong action would show up in the list.
    const Case cases[] = {
        {"positive action", true, false, true, {"positive"}, true},
        {"positive without action", false, true, true, {}, false},
        {"negative action", true, true, false, {"negative"}, true},
        {"negative without action", true, false, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new engine and dialog for each case, so no action or visibility carries over.
        DialogFixture f;
        f.dialog->Show("Objective", "Objective", "Confirm", "Confirm", "1. Go",
                       c.positiveGiven ? f.Record("positive") : nullptr,
                       c.negativeGiven ? f.Record("negative") : nullptr);
        // The click counts as accepted even when the button has no action, since it still hides
        // the box.
        EXPECT_TRUE(c.clickPositive ? f.ClickPositive() : f.ClickNegative());
        EXPECT_EQ(f.ran, c.ran);
        EXPECT_EQ(f.dialog->IsShown(), c.shownAfter);
    }
}

TEST(PopupDialog, EachShowReplacesTheActionsOfBothButtons) {
    DialogFixture f;
    f.dialog->Show("Objective", "Objectives", "Confirm", "Confirm", "1. Destroy the jeep",
                   f.Record("first positive"), f.Record("first negative"));
    f.dialog->Show("Objective", "Objectives", "Confirm", "Confirm", "1. Find the hard disk",
                   f.Record("second positive"), nullptr);

    EXPECT_TRUE(f.ClickPositive());
    // An action stays in place after it has run, so a second click runs it again.
    EXPECT_TRUE(f.ClickPositive());
    EXPECT_EQ(f.ran, (std::vector<std::string>{"second positive", "second positive"}));
    EXPECT_TRUE(f.ClickNegative()); // no action any more: only hides
    EXPECT_FALSE(f.dialog->IsShown());
    EXPECT_EQ(f.ran.size(), 2u);
    // Two calls to Show still leave one listener per button; adding one each time would run old
    // actions along with the new.
    EXPECT_EQ(f.dialog->positiveButton->onClick.listenerCount(), 1u);
    EXPECT_EQ(f.dialog->negativeButton->onClick.listenerCount(), 1u);

    // Showing again from inside a running action (a greeting that leads to the next one): the
    // click finishes the old action only, the next click runs the new one.
    f.dialog->Show("Welcome", "Welcome", "Confirm", " ok", "Hello", [&f] {
        // Recorded before the nested Show, which replaces the very action that is running.
        f.ran.push_back("welcome");
        f.dialog->Show("check", "", "Confirm", " ok", "Go to the checkpoint",
                       [&f] { f.ran.push_back("check"); });
    });
    // Drops the two entries from the clicks above, so the list starts with this part of the test.
    f.ran.clear();
    EXPECT_TRUE(f.ClickPositive());
    EXPECT_EQ(f.ran, (std::vector<std::string>{"welcome"}));
    // The nested Show has already taken effect, although its own action has not run.
    EXPECT_EQ(f.dialog->dialogBox->name, "check");
    EXPECT_TRUE(f.ClickPositive());
    EXPECT_EQ(f.ran, (std::vector<std::string>{"welcome", "check"}));
    EXPECT_TRUE(f.engine.log().Errors().empty());
}

TEST(PopupDialog, TheInstanceBelongsToItsSceneAndReadsAsAbsentAfterAnUnload) {
    Engine engine;
    SceneManager::SetBuildList({"Mission", "MainMenu"});
    // Filled by the Mission builder, so the test can tell that Instance is the dialog this scene
    // built.
    Ref<Text> heading;
    SceneManager::RegisterBuilder("Mission", [&] {
        auto* canvas = RectTransform::CreateObject("HUD")->gameObject().AddComponent<Canvas>();
        // Placed under the HUD's canvas here, whereas the fixture builds the dialog without a
        // parent.
        heading = menukit::BuildPopupDialog(&canvas->transform())->headingText;
    });
    SceneManager::RegisterBuilder("MainMenu", [] { GameObject::Create("Menu"); });

    SceneManager::LoadScene("Mission");
    // The load is followed by a step before the new scene's objects are looked at.
    engine.Step();
    Ref<PopupDialog> first = PopupDialog::Instance;
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->IsShown()) << "hidden when the scene starts";
    EXPECT_EQ(first->headingText, heading);
    // Left open on purpose: the dialog of the next Mission scene must start hidden and empty all
    // the same.
    first->Show("Welcome", "Welcome", "Confirm", " ok", "Hello");

    SceneManager::LoadScene("MainMenu");
    engine.Step();
    EXPECT_EQ(PopupDialog::Instance, nullptr);
    // The Ref reads as null once its object is destroyed, so holding one across an unload leaves
    // no dangling pointer.
    EXPECT_EQ(first, nullptr);

    // The next mission scene brings its own dialog, hidden again.
    SceneManager::LoadScene("Mission");
    engine.Step();
    ASSERT_NE(PopupDialog::Instance, nullptr);
    EXPECT_FALSE(PopupDialog::Instance->IsShown());
    // The earlier dialog's heading was "Welcome", so an empty one shows that this is a new dialog.
    EXPECT_EQ(PopupDialog::Instance->headingText->text, "");
}
