/*
 * Builds the controls page in Awake as widgets under this object and keeps them in step with
 * engine::KeyBindings, which holds the settings themselves. The slider and toggle callbacks write
 * to KeyBindings and then call Refresh, which reads the state back into the widgets. Rebinding a
 * key spans several frames: BeginRebind notes the control in waiting_ and captures the keys of the
 * event system, Update looks for a usable press, and StopWaiting ends the wait and gives the keys
 * back. Opening, closing or resetting the page ends a wait as well.
 */
#include "game/frontend/ControlsOptions.h"

#include <algorithm>
#include <cstdio>
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Visitor.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using engine::LookDevice;

namespace {
// Column centres. Widgets 400 wide span -430 to -30 and 30 to 430, which leaves a gap of 60
// between the columns.
constexpr float kLeftColumn = -230.f, kRightColumn = 230.f;
// The face of a widget, drawn at half brightness until the widget is selected (the keyboard's
// and gamepad's cursor) or under the pointer.
constexpr engine::Color kFace{0.4f, 0.5f, 0.36f, 0.95f};

// The tints scale the image's colour: the green 0.5 of kFace shows as 0.25 at rest, 0.375 under
// the pointer, 0.175 while pressed and 0.5 when selected.
void Highlighting(engine::Selectable& widget) {
    widget.colors.normalColor = {0.5f, 0.5f, 0.5f, 1.f};
    widget.colors.highlightedColor = {0.75f, 0.75f, 0.75f, 1.f};
    widget.colors.pressedColor = {0.35f, 0.35f, 0.35f, 1.f};
    widget.colors.selectedColor = {1.f, 1.f, 1.f, 1.f};
}

// Changes ASCII letters only; other bytes pass through, so digits, spaces and multi-byte
// characters stay intact.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

// The player-facing name of a control.
std::string Caption(std::string_view button) {
    // Only names that would read badly in capitals are listed; "Jump" falls through and becomes
    // "JUMP".
    if (button == "Fire1") return "FIRE";
    if (button == "PickUp") return "PICK UP";
    return Upper(std::string(button));
}

struct Device {
    LookDevice device;
    const char* name;    // in object names
    const char* caption; // on the page
};
// The order here is the order of the look rows down the page. Refresh searches the same table for
// the caption of a row.
constexpr Device kDevices[] = {{LookDevice::Mouse, "Mouse", "MOUSE"},
                               {LookDevice::Gamepad, "Gamepad", "GAMEPAD"},
                               {LookDevice::Touch, "Touch", "TOUCH"}};

engine::RectTransform* Place(std::string name, engine::Transform& parent, float x, float y,
                             engine::Vector2 size) {
    engine::RectTransform* rt = engine::RectTransform::CreateObject(std::move(name), &parent);
    rt->sizeDelta = size;
    rt->SetAnchoredPosition({x, y});
    return rt;
}

// A child filling its parent's rectangle.
engine::RectTransform* Fill(std::string name, engine::Transform& parent) {
    engine::RectTransform* rt = engine::RectTransform::CreateObject(std::move(name), &parent);
    // With the anchors on the parent's corners, sizeDelta is the difference from the parent's
    // size, so zero makes the child follow it exactly.
    rt->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rt->sizeDelta = {0.f, 0.f};
    rt->SetAnchoredPosition({0.f, 0.f});
    return rt;
}

engine::Text* AddText(engine::GameObject& go, engine::TextAnchor alignment) {
    auto* text = go.AddComponent<engine::Text>();
    text->fontSize = 22;
    text->alignment = alignment;
    // The text lies over its widget's image; ignoring the pointer lets clicks reach the widget
    // beneath.
    text->raycastTarget = false;
    return text;
}
} // namespace

void ControlsOptions::Reflect(engine::Visitor& v) {
    v.Field("showKeys", showKeys);
    v.Field("top", top);
    v.Field("rowStep", rowStep);
}

// ---- Building the page ----------------------------------------------------------------------

engine::Button* ControlsOptions::MakeButton(std::string name, float x, float y, float width,
                                            engine::Text** label) {
    // The label is handed back through `label` because its text is set later: by Refresh for a key
    // binding, by Awake for the reset.
    engine::RectTransform* rt = Place(std::move(name), transform(), x, y, {width, rowHeight()});
    rt->gameObject().AddComponent<engine::Image>()->color = kFace;
    auto* button = rt->gameObject().AddComponent<engine::Button>();
    Highlighting(*button);
    *label =
        AddText(Fill("Label", rt->transform())->gameObject(), engine::TextAnchor::MiddleCenter);
    return button;
}

engine::Text* ControlsOptions::MakeLabel(std::string name, float x, float y, float width) {
    engine::RectTransform* rt = Place(std::move(name), transform(), x, y, {width, rowHeight()});
    return AddText(rt->gameObject(), engine::TextAnchor::MiddleLeft);
}

engine::Slider* ControlsOptions::MakeSlider(std::string name, float x, float y, float width) {
    engine::RectTransform* rt = Place(std::move(name), transform(), x, y, {width, 20.f});
    rt->gameObject().AddComponent<engine::Image>()->color = kFace;
    auto* slider = rt->gameObject().AddComponent<engine::Slider>();
    Highlighting(*slider);
    engine::RectTransform* fill = Fill("Fill", rt->transform());
    auto* fillImage = fill->gameObject().AddComponent<engine::Image>();
    fillImage->color = {0.55f, 0.7f, 0.35f, 1.f};
    fillImage->raycastTarget = false;
    // Like the fill, the handle ignores the pointer, so that the image on the slider's own object
    // takes the press and the drag.
    engine::RectTransform* handle = Place("Handle", rt->transform(), 0.f, 0.f, {16.f, 32.f});
    auto* handleImage = handle->gameObject().AddComponent<engine::Image>();
    handleImage->raycastTarget = false;
    slider->fillRect = fill;
    slider->handleRect = handle;
    // On this range a factor of 1.00 sits at 0.9 / 4.9, about 18% of the track. The range is set
    // before Awake adds the listener, so a value adjusted to fit it is not written to KeyBindings.
    slider->minValue = 0.1f;
    slider->maxValue = 5.f;
    return slider;
}

engine::Toggle* ControlsOptions::MakeToggle(std::string name, float x, float y,
                                            const std::string& caption) {
    engine::RectTransform* rt = Place(std::move(name), transform(), x, y, {400.f, rowHeight()});
    rt->gameObject().AddComponent<engine::Image>()->color = kFace;
    auto* toggle = rt->gameObject().AddComponent<engine::Toggle>();
    Highlighting(*toggle);
    // In the 400 wide widget the box spans -186 to -154 and the label below -130 to 190, which
    // leaves 24 between them.
    engine::RectTransform* box = Place("Box", rt->transform(), -170.f, 0.f, {32.f, 32.f});
    auto* boxImage = box->gameObject().AddComponent<engine::Image>();
    boxImage->color = {0.1f, 0.12f, 0.08f, 1.f};
    boxImage->raycastTarget = false;
    engine::RectTransform* mark = Place("Checkmark", box->transform(), 0.f, 0.f, {20.f, 20.f});
    auto* markImage = mark->gameObject().AddComponent<engine::Image>();
    markImage->color = {0.75f, 0.95f, 0.45f, 1.f};
    markImage->raycastTarget = false;
    // The toggle shows and hides this graphic with its state; the box around it stays visible.
    toggle->graphic = markImage;
    engine::RectTransform* label = Place("Label", rt->transform(), 30.f, 0.f, {320.f, rowHeight()});
    AddText(label->gameObject(), engine::TextAnchor::MiddleLeft)->text = caption;
    return toggle;
}

void ControlsOptions::Awake() {
    // Two columns, keys on the left; or, without the keys, one column with the reset at its foot.
    const float lookColumn = showKeys ? kRightColumn : 0.f;
    // Both lists are filled from top to bottom, as link below takes the neighbours in a list for
    // the neighbours on the page.
    std::vector<engine::Selectable*> left, right;
    float y = top;
    engine::Text* label = nullptr;
    if (showKeys) {
        for (std::string_view name : engine::KeyBindings::buttons()) {
            engine::Button* button =
                MakeButton(std::string(name) + "Binding", kLeftColumn, y, 400.f, &label);
            // The listener and the row each keep a copy of this string, so neither depends on how
            // long the view from buttons() stays valid.
            const std::string bound(name);
            button->onClick.AddListener([this, bound] { BeginRebind(bound); });
            rows_.push_back({bound, button, label});
            left.push_back(button);
            y -= rowStep;
        }
    }

    float lookY = top;
    for (const Device& d : kDevices) {
        const std::string device = d.name;
        // Label and slider share one 400 wide row: the label covers -200 to 40 around the column's
        // centre, the slider 50 to 200.
        engine::Text* value = MakeLabel(device + "LookValue", lookColumn - 80.f, lookY, 240.f);
        engine::Slider* slider = MakeSlider(device + "Look", lookColumn + 125.f, lookY, 150.f);
        // Copied so that the listeners capture the device by value and not the loop's reference.
        const LookDevice which = d.device;
        slider->onValueChanged.AddListener(
            [this, which](float factor) { SetLookSensitivity(which, factor); });
        lookY -= rowStep;
        engine::Toggle* invert = MakeToggle("Invert" + device + "Look", lookColumn, lookY,
                                            std::string("INVERT ") + d.caption + " LOOK");
        invert->onValueChanged.AddListener([this, which](bool on) { SetInvertLook(which, on); });
        lookY -= rowStep;
        looks_.push_back({which, slider, value, invert});
        right.push_back(slider);
        right.push_back(invert);
    }
    // With top at 200 and rowStep at 56 the six look rows run from 200 down to -80, this toggle
    // sits at -136 and, without the keys, the reset at -192.
    engine::Toggle* touch = MakeToggle("TouchControls", lookColumn, lookY, "ON-SCREEN CONTROLS");
    touch->onValueChanged.AddListener([this](bool on) { SetTouchControls(on); });
    touchControls_ = touch;
    right.push_back(touch);
    lookY -= rowStep;

    // At this point y and lookY are each one step below the last widget of their column, so the
    // reset takes the next free row of the column it joins.
    engine::Button* reset = MakeButton("ResetControls", showKeys ? kLeftColumn : lookColumn,
                                       showKeys ? y : lookY, 400.f, &label);
    reset->onClick.AddListener([this] { ResetControls(); });
    label->text = "RESET TO DEFAULTS";
    (showKeys ? left : right).push_back(reset);

    // Keyboard and gamepad: up and down within a column, across to the row beside. A single
    // column is left to the nearest-neighbour rule, so that moves lead out of it to the menu's
    // other buttons.
    if (!showKeys) {
        Refresh();
        return;
    }
    // Must run after both lists are complete. A row without a counterpart leads to the last row of
    // the other column: with 10 widgets on the left and 7 on the right, left rows 7 to 9 (from 0)
    // all go to right row 6. The right list holds at least the look rows and the left one the
    // reset, so size() - 1 does not wrap.
    auto link = [](std::vector<engine::Selectable*>& column,
                   std::vector<engine::Selectable*>& other, bool onLeft) {
        for (size_t i = 0; i < column.size(); ++i) {
            engine::Navigation& n = column[i]->navigation;
            n.mode = engine::Navigation::Mode::Explicit;
            // The first widget gets no target above and the last none below, so a column ends
            // there instead of wrapping round.
            if (i > 0) n.selectOnUp = column[i - 1];
            if (i + 1 < column.size()) n.selectOnDown = column[i + 1];
            (onLeft ? n.selectOnRight : n.selectOnLeft) = other[std::min(i, other.size() - 1)];
        }
    };
    link(left, right, true);
    link(right, left, false);
    Refresh();
}

// ---- What the widgets do ----------------------------------------------------------------------

void ControlsOptions::OnEnable() {
    // The settings live outside this page and may have changed while it was closed, hence the
    // fresh read.
    StopWaiting();
    Refresh();
}

void ControlsOptions::OnDisable() {
    // A page closed in the middle of a wait would otherwise leave the event system's keys
    // captured.
    StopWaiting();
}

void ControlsOptions::BeginRebind(std::string_view button) {
    // Only one control waits at a time; choosing another row during a wait moves the wait there,
    // and Refresh restores the first row's label.
    waiting_ = std::string(button);
    waitFrom_ = engine::Time::frameCount() + 1; // not the press that started the wait
    // The menus' navigation and shortcuts leave the keys alone meanwhile.
    if (engine::EventSystem* events = engine::EventSystem::current()) {
        events->CaptureKeys(true);
        // Remembered so that StopWaiting releases this very event system, even if another one is
        // current by then.
        capturing_ = events;
    }
    Refresh();
}

// May be called with no wait running: capturing_ is then empty and no keys are released. The
// labels are not touched, so a caller whose page stays open has to call Refresh afterwards.
void ControlsOptions::StopWaiting() {
    waiting_.clear();
    if (engine::EventSystem* events = capturing_.get()) events->CaptureKeys(false);
    capturing_.Reset();
}

void ControlsOptions::Update() {
    if (waiting_.empty() || engine::Time::frameCount() < waitFrom_) return;
    // Tested ahead of the scan, so Escape cancels and cannot be bound from this page.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        StopWaiting();
        Refresh();
        return;
    }
    // Codes are tried in ascending order, so of several keys pressed in one frame the lowest
    // usable one is bound. A key without a name or refused by KeyBindings::Set is passed over, and
    // if none is left the wait goes on into the next frame.
    for (int code = 1; code < engine::kKeyCodeCount; ++code) {
        const auto key = engine::KeyCode(code);
        if (!engine::Input::GetKeyDown(key)) continue;
        if (engine::KeyCodeName(key).empty()) continue; // not a key the options can name
        // A gamepad button presses a bound key as well, which binds instead.
        if (!engine::KeyBindings::Set(waiting_, key)) continue;
        // Only after Set has succeeded, since this clears waiting_, the name Set needs.
        StopWaiting();
        Refresh();
        return;
    }
}

void ControlsOptions::SetLookSensitivity(LookDevice device, float factor) {
    // The factor is passed on as given; Refresh then shows what KeyBindings reports, which keeps
    // slider and label in agreement with the stored value.
    engine::KeyBindings::SetLookSensitivity(device, factor);
    Refresh();
}

void ControlsOptions::SetInvertLook(LookDevice device, bool invert) {
    engine::KeyBindings::SetInvertLook(device, invert);
    Refresh();
}

void ControlsOptions::SetTouchControls(bool shown) {
    engine::KeyBindings::SetTouchControls(shown);
    Refresh();
}

void ControlsOptions::ResetControls() {
    engine::KeyBindings::ResetToDefaults();
    // Without this, the next key pressed would still be bound, over the defaults just restored.
    StopWaiting();
    Refresh();
}

void ControlsOptions::Refresh() {
    // Widgets are held by Ref and looked up on each refresh, so a row whose widget has gone is
    // skipped.
    for (const Row& row : rows_)
        if (engine::Text* label = row.label.get())
            label->text = Caption(row.button) + ": " +
                          (row.button == waiting_
                               ? std::string("PRESS A KEY")
                               : Upper(engine::KeyCodeName(engine::KeyBindings::Get(row.button))));
    for (const LookRow& look : looks_) {
        const float factor = engine::KeyBindings::lookSensitivity(look.device);
        // The notifying setter would run the listener, which calls SetLookSensitivity and so
        // Refresh again; the toggles below are set silently for the same reason.
        if (engine::Slider* s = look.slider.get()) s->SetValueWithoutNotify(factor);
        if (engine::Toggle* t = look.invert.get())
            t->SetIsOnWithoutNotify(engine::KeyBindings::invertLook(look.device));
        if (engine::Text* v = look.value.get()) {
            const char* caption = "MOUSE";
            for (const Device& d : kDevices)
                if (d.device == look.device) caption = d.caption;
            // The longest caption gives "GAMEPAD LOOK 1.00", 17 characters; snprintf would cut a
            // longer text to fit the buffer.
            char text[48];
            std::snprintf(text, sizeof text, "%s LOOK %.2f", caption, double(factor));
            v->text = text;
        }
    }
    if (engine::Toggle* t = touchControls_.get())
        t->SetIsOnWithoutNotify(engine::KeyBindings::touchControls());
}

std::string ControlsOptions::RowText(std::string_view button) const {
    for (const Row& row : rows_)
        if (row.button == button && row.label) return row.label.get()->text;
    return {};
}

engine::Button* ControlsOptions::RowButton(std::string_view button) const {
    // Matches the control's own name, "Fire1" and not the caption "FIRE". The result is also null
    // when the row exists but its button has gone.
    for (const Row& row : rows_)
        if (row.button == button) return row.widget.get();
    return nullptr;
}
