#include "game/frontend/ControlsOptions.h"

#include <cstdio>
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/KeyBindings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
constexpr float kRowHeight = 48.f, kRowStep = 56.f, kTop = 200.f;

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

// The player-facing name of a control.
std::string Caption(std::string_view button) {
    if (button == "Fire1") return "FIRE";
    if (button == "PickUp") return "PICK UP";
    return Upper(std::string(button));
}
} // namespace

engine::Button* ControlsOptions::MakeButton(std::string name, float x, float y, float width,
                                            engine::Text** label) {
    engine::RectTransform* rt = engine::RectTransform::CreateObject(name, &transform());
    rt->sizeDelta = {width, kRowHeight};
    rt->SetAnchoredPosition({x, y});
    auto* face = rt->gameObject().AddComponent<engine::Image>();
    face->color = {0.2f, 0.25f, 0.18f, 0.95f};
    auto* button = rt->gameObject().AddComponent<engine::Button>();
    engine::RectTransform* textRect =
        engine::RectTransform::CreateObject("Label", &rt->transform());
    textRect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    textRect->sizeDelta = {0.f, 0.f};
    textRect->SetAnchoredPosition({0.f, 0.f});
    auto* text = textRect->gameObject().AddComponent<engine::Text>();
    text->fontSize = 22;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    *label = text;
    return button;
}

void ControlsOptions::Awake() {
    float y = kTop;
    for (std::string_view name : engine::KeyBindings::buttons()) {
        engine::Text* label = nullptr;
        engine::Button* button = MakeButton(std::string(name) + "Binding", 0.f, y, 360.f, &label);
        const std::string bound(name);
        button->onClick.AddListener([this, bound] { BeginRebind(bound); });
        rows_.push_back({bound, button, label});
        y -= kRowStep;
    }
    engine::Text* label = nullptr;
    MakeButton("LookSlower", -150.f, y, 60.f, &label)->onClick.AddListener([this] {
        ChangeLookSpeed(-0.25f);
    });
    label->text = "-";
    MakeButton("LookFaster", 150.f, y, 60.f, &label)->onClick.AddListener([this] {
        ChangeLookSpeed(0.25f);
    });
    label->text = "+";
    engine::RectTransform* speed = engine::RectTransform::CreateObject("LookSpeed", &transform());
    speed->sizeDelta = {220.f, kRowHeight};
    speed->SetAnchoredPosition({0.f, y});
    auto* speedText = speed->gameObject().AddComponent<engine::Text>();
    speedText->fontSize = 22;
    speedText->alignment = engine::TextAnchor::MiddleCenter;
    speedText->raycastTarget = false;
    speedLabel_ = speedText;
    y -= kRowStep;
    MakeButton("InvertLook", 0.f, y, 360.f, &label)->onClick.AddListener([this] {
        ToggleInvertLook();
    });
    invertLabel_ = label;
    y -= kRowStep;
    MakeButton("ResetControls", 0.f, y, 360.f, &label)->onClick.AddListener([this] {
        ResetControls();
    });
    label->text = "RESET TO DEFAULTS";
    Refresh();
}

void ControlsOptions::OnEnable() {
    waiting_.clear();
    Refresh();
}

void ControlsOptions::BeginRebind(std::string_view button) {
    waiting_ = std::string(button);
    Refresh();
}

void ControlsOptions::Update() {
    if (waiting_.empty()) return;
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        waiting_.clear();
        Refresh();
        return;
    }
    for (int code = 1; code < engine::kKeyCodeCount; ++code) {
        const auto key = engine::KeyCode(code);
        if (!engine::Input::GetKeyDown(key)) continue;
        if (engine::KeyCodeName(key).empty()) continue; // not a key the options can name
        engine::KeyBindings::Set(waiting_, key);
        waiting_.clear();
        Refresh();
        return;
    }
}

void ControlsOptions::ChangeLookSpeed(float step) {
    engine::KeyBindings::SetLookSensitivity(engine::KeyBindings::lookSensitivity() + step);
    Refresh();
}

void ControlsOptions::ToggleInvertLook() {
    engine::KeyBindings::SetInvertLook(!engine::KeyBindings::invertLook());
    Refresh();
}

void ControlsOptions::ResetControls() {
    engine::KeyBindings::ResetToDefaults();
    waiting_.clear();
    Refresh();
}

void ControlsOptions::Refresh() {
    for (const Row& row : rows_)
        if (engine::Text* label = row.label.get())
            label->text = Caption(row.button) + ": " +
                          (row.button == waiting_
                               ? std::string("PRESS A KEY")
                               : Upper(engine::KeyCodeName(engine::KeyBindings::Get(row.button))));
    if (engine::Text* s = speedLabel_.get()) {
        char text[32];
        std::snprintf(text, sizeof text, "LOOK SPEED %.2f", engine::KeyBindings::lookSensitivity());
        s->text = text;
    }
    if (engine::Text* i = invertLabel_.get())
        i->text = std::string("INVERT LOOK: ") + (engine::KeyBindings::invertLook() ? "ON" : "OFF");
}

std::string ControlsOptions::RowText(std::string_view button) const {
    for (const Row& row : rows_)
        if (row.button == button && row.label) return row.label.get()->text;
    return {};
}

engine::Button* ControlsOptions::RowButton(std::string_view button) const {
    for (const Row& row : rows_)
        if (row.button == button) return row.widget.get();
    return nullptr;
}
