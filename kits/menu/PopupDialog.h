#pragma once
// PopupDialog: the scene's message box: a heading, an instruction text and two buttons.
//
// One dialog per scene. `Instance` is set when the dialog wakes and reads as null once the dialog
// is destroyed or its scene unloaded, so callers test it before use:
//
//   if (auto* popup = menukit::PopupDialog::Instance.get())
//       popup->Show("Welcome", "Welcome", "Confirm", " ok", text,
//                   [popup = menukit::PopupDialog::Instance] { popup->Hide(); }, nullptr);
//
// The dialog box (`dialogBox`) is hidden when the dialog wakes. Put the component on an object
// that is active when the scene loads (the canvas, or a holder above the box): an object inactive
// at load never wakes, so a dialog sitting on its own hidden box would never register.
//
// Sections: the instance · scene settings · showing and hiding · building in code.
#include <functional>
#include <string>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
} // namespace engine

namespace menukit {

class PopupDialog : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    // ---- The instance ----
    // The dialog of the current scene; null when the scene has none.
    static engine::Ref<PopupDialog> Instance;

    // ---- Scene settings ----
    engine::Ref<engine::GameObject> dialogBox; // shown and hidden; renamed by every Show
    engine::Ref<engine::Text> headingText;
    engine::Ref<engine::Text> instructionText;
    engine::Ref<engine::Button> positiveButton;
    engine::Ref<engine::Text> positiveButtonText; // the positive button's label
    engine::Ref<engine::Button> negativeButton;
    engine::Ref<engine::Text> negativeButtonText; // the negative button's label

    // ---- Showing and hiding ----
    // Names the dialog box popUpName, fills the heading, the instruction and the two button
    // labels, binds each button to its action (an empty action makes the button only hide the
    // dialog) and shows the box. The actions of earlier calls are dropped from both buttons;
    // listeners from scene files stay. A given action does not hide the dialog: call Hide in it
    // where the dialog is to close. Neither button is shown or hidden on its own. Missing widget
    // references are skipped.
    void Show(const std::string& popUpName, const std::string& heading,
              const std::string& positiveText, const std::string& negativeText,
              const std::string& instruction, Action positiveAction = {},
              Action negativeAction = {});
    // Deactivates the dialog box.
    void Hide();
    // The dialog box is active.
    bool IsShown() const;

    void Reflect(engine::Visitor& v) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Bind(engine::Button* button, Action action);
};

// ---- Building in code ----
// Creates the standard dialog under `parent` (tests, the autoplay scenes, content builders):
//   PopupDialog (holder, with the component; gets a Canvas when there is none above)
//     DialogBox (Image)
//       Heading (Text), Instruction (Text),
//       PositiveButton (Image, Button) > Text, NegativeButton (Image, Button) > Text
// The dialog wakes at once (so it becomes the Instance) with its box hidden; built inside a
// scene builder it wakes with the scene.
PopupDialog* BuildPopupDialog(engine::Transform* parent = nullptr);

} // namespace menukit
