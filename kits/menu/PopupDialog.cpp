/*
 * Offers one shared dialog with two buttons, whose texts and actions are replaced on every Show.
 * Awake publishes the dialog as Instance and hides it; Show fills the texts, rebinds both buttons
 * and reveals the box last. BuildPopupDialog creates the same object tree in code and assigns the
 * references that Reflect exposes to scene data. It keeps the holder inactive until they are set,
 * because Awake needs the box in order to hide it.
 */
#include "kits/menu/PopupDialog.h"

#include <utility>
#include "engine/core/GameObject.h"
#include "engine/reflect/Visitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace menukit {

// Holds the dialog that woke last, and is empty before the first one wakes.
engine::Ref<PopupDialog> PopupDialog::Instance;

void PopupDialog::Reflect(engine::Visitor& v) {
    v.Field("dialogBox", dialogBox);
    v.Field("headingText", headingText);
    v.Field("instructionText", instructionText);
    v.Field("positiveButton", positiveButton);
    v.Field("positiveButtonText", positiveButtonText);
    v.Field("negativeButton", negativeButton);
    v.Field("negativeButtonText", negativeButtonText);
}

void PopupDialog::Awake() {
    Instance = this;
    Hide();
}

void PopupDialog::OnDestroy() {
    // Cleared only by the dialog it points to. If A wakes and then B, Instance is B, and
    // destroying A must not take B away.
    if (Instance == this) Instance.Reset();
}

void PopupDialog::Show(const std::string& popUpName, const std::string& heading,
                       const std::string& positiveText, const std::string& negativeText,
                       const std::string& instruction, Action positiveAction,
                       Action negativeAction) {
    engine::GameObject* box = dialogBox.get();
    // The box takes the popup's name, so a search by its earlier name no longer finds it; the
    // dialogBox reference still does.
    if (box) box->name = popUpName;
    if (auto* t = headingText.get()) t->text = heading;
    if (auto* t = instructionText.get()) t->text = instruction;
    if (auto* t = positiveButtonText.get()) t->text = positiveText;
    if (auto* t = negativeButtonText.get()) t->text = negativeText;
    Bind(positiveButton.get(), std::move(positiveAction));
    Bind(negativeButton.get(), std::move(negativeAction));
    if (box) box->SetActive(true);
}

// Old listeners are dropped first, so an action from an earlier Show cannot run again. An empty
// action makes the button close the dialog. An action that is given replaces that behaviour, so it
// must call Hide itself if the dialog should close.
void PopupDialog::Bind(engine::Button* button, Action action) {
    if (!button) return;
    // An action running from this button's click may show the dialog again: the event keeps
    // the running listener alive and starts the new ones from the next click.
    button->onClick.RemoveAllListeners();
    if (action)
        button->onClick.AddListener(std::move(action));
    else
        button->onClick.AddListener(this, &PopupDialog::Hide);
}

void PopupDialog::Hide() {
    if (auto* box = dialogBox.get()) box->SetActive(false);
}

// Reads the box's own active flag, so an inactive parent is not taken into account.
bool PopupDialog::IsShown() const {
    const engine::GameObject* box = dialogBox.get();
    return box && box->activeSelf();
}

// ---- Building in code ----

namespace {

using engine::RectTransform;
using engine::Vector2;

// Both anchors are the same point, so sizeDelta is the full size of the element and does not grow
// with its parent.
RectTransform* Place(RectTransform* rt, Vector2 anchor, Vector2 position, Vector2 size) {
    rt->SetAnchors(anchor, anchor);
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(position);
    return rt;
}

engine::Text* AddText(engine::Transform& parent, const char* name, int fontSize,
                      engine::TextAnchor alignment, Vector2 anchor, Vector2 position,
                      Vector2 size) {
    RectTransform* rt = RectTransform::CreateObject(name, &parent);
    Place(rt, anchor, position, size);
    auto* text = rt->gameObject().AddComponent<engine::Text>();
    text->fontSize = fontSize;
    text->alignment = alignment;
    // Text is not a pointer target, so it does not catch clicks meant for what lies behind it.
    text->raycastTarget = false;
    return text;
}

// Returns the button and hands its text back through label, since the caller needs to store both.
engine::Button* AddButton(engine::Transform& parent, const char* name, Vector2 anchor,
                          Vector2 position, engine::Text*& label) {
    RectTransform* rt = RectTransform::CreateObject(name, &parent);
    Place(rt, anchor, position, {220.f, 64.f});
    rt->gameObject().AddComponent<engine::Image>()->color = {0.85f, 0.85f, 0.85f, 1.f};
    auto* button = rt->gameObject().AddComponent<engine::Button>();
    RectTransform* labelRect = RectTransform::CreateObject("Text", &rt->transform());
    // Anchors at opposite corners with a zero sizeDelta make the label cover the whole 220 by 64
    // button.
    labelRect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    labelRect->sizeDelta = {0.f, 0.f};
    labelRect->SetAnchoredPosition({0.f, 0.f});
    label = labelRect->gameObject().AddComponent<engine::Text>();
    label->fontSize = 24;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = engine::Color::black();
    label->raycastTarget = false;
    return button;
}

} // namespace

PopupDialog* BuildPopupDialog(engine::Transform* parent) {
    // The holder starts inactive so that adding PopupDialog does not run Awake while dialogBox is
    // still empty; Hide would then do nothing and the finished box would stay visible.
    RectTransform* holder = RectTransform::CreateObject("PopupDialog", parent, false);
    engine::GameObject& holderObject = holder->gameObject();
    // A canvas is added only when none is found on the holder or above it. Under an existing
    // canvas the holder is stretched over its parent instead.
    if (!holderObject.GetComponentInParent<engine::Canvas>()) {
        auto* canvas = holderObject.AddComponent<engine::Canvas>();
        canvas->sortingOrder = 100; // above the screens it interrupts
        canvas->FitToScreen();
    } else {
        holder->SetAnchors({0.f, 0.f}, {1.f, 1.f});
        holder->sizeDelta = {0.f, 0.f};
        holder->SetAnchoredPosition({0.f, 0.f});
    }
    auto* dialog = holderObject.AddComponent<PopupDialog>();

    RectTransform* box = RectTransform::CreateObject("DialogBox", &holder->transform());
    Place(box, {0.5f, 0.5f}, {0.f, 0.f}, {640.f, 360.f});
    box->gameObject().AddComponent<engine::Image>()->color = {0.1f, 0.12f, 0.1f, 0.92f};
    engine::Transform& boxTransform = box->transform();

    dialog->dialogBox = &box->gameObject();
    dialog->headingText = AddText(boxTransform, "Heading", 30, engine::TextAnchor::MiddleCenter,
                                  {0.5f, 1.f}, {0.f, -40.f}, {600.f, 56.f});
    dialog->instructionText =
        AddText(boxTransform, "Instruction", 20, engine::TextAnchor::UpperCenter, {0.5f, 0.5f},
                {0.f, 20.f}, {600.f, 180.f});
    engine::Text* label = nullptr;
    dialog->positiveButton =
        AddButton(boxTransform, "PositiveButton", {0.5f, 0.f}, {-150.f, 56.f}, label);
    // The same label variable serves both buttons, so it must be stored before the second
    // AddButton overwrites it. The buttons sit at x = -150 and 150 and are 220 wide, which leaves
    // a gap of 300 - 220 = 80 between them.
    dialog->positiveButtonText = label;
    dialog->negativeButton =
        AddButton(boxTransform, "NegativeButton", {0.5f, 0.f}, {150.f, 56.f}, label);
    dialog->negativeButtonText = label;

    // Activation comes last: Awake now finds the box, sets Instance and hides the dialog, so the
    // caller receives it closed and ready for Show.
    holderObject.SetActive(true);
    return dialog;
}

} // namespace menukit
