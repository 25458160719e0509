#pragma once
// ControlsOptions: the controls page of the options. The left column has a button per rebindable
// control showing its key ("JUMP: SPACE"); clicking it waits for the next key or mouse button and
// binds it (Escape keeps the old key; menu navigation pauses meanwhile). The right column sets the
// look of each device (mouse, gamepad, touch): a sensitivity slider with its value ("MOUSE
// LOOK 1.00") and an inverted-look toggle; then the toggle that shows or hides the on-screen touch
// controls. A reset to the defaults closes the left column (without the keys, one column holds the
// rest, the reset at its foot). Everything is stored at once (engine::KeyBindings). The rows are
// built under this object when it wakes, their state refreshed whenever the page opens. The arrow
// keys and the d-pad move up and down a column and across to the row beside (a slider takes left
// and right itself).
//
// Row objects, for the scene and tests: "<Button>Binding" buttons; "<Device>Look" sliders with
// their "<Device>LookValue" labels and "Invert<Device>Look" toggles (Device is Mouse, Gamepad or
// Touch); "TouchControls" toggle; "ResetControls" button.
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/input/KeyBindings.h"

namespace engine {
class Button;
class EventSystem;
class Slider;
class Text;
class Toggle;
} // namespace engine

class ControlsOptions : public engine::Behaviour {
public:
    // ---- Scene settings ----
    bool showKeys = true; // the column of key bindings (the pause menu leaves it out)
    float top = 200.f;    // the first row's centre above this object's, pixels
    float rowStep = 56.f; // from one row to the next

    void Reflect(engine::Visitor& v) override;

    // ---- What the widgets do (also for code and tests) ----
    void BeginRebind(std::string_view button);
    const std::string& waitingFor() const { return waiting_; } // empty: not waiting
    void SetLookSensitivity(engine::LookDevice device, float factor);
    void SetInvertLook(engine::LookDevice device, bool invert);
    void SetTouchControls(bool shown);
    void ResetControls();

    // The label of the row of `button` as shown, or empty when there is no such row.
    std::string RowText(std::string_view button) const;
    engine::Button* RowButton(std::string_view button) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Row {
        std::string button;
        engine::Ref<engine::Button> widget;
        engine::Ref<engine::Text> label;
    };
    struct LookRow {
        engine::LookDevice device;
        engine::Ref<engine::Slider> slider;
        engine::Ref<engine::Text> value;
        engine::Ref<engine::Toggle> invert;
    };
    engine::Button* MakeButton(std::string name, float x, float y, float width,
                               engine::Text** label);
    float rowHeight() const { return rowStep * 6.f / 7.f; }
    engine::Text* MakeLabel(std::string name, float x, float y, float width);
    engine::Slider* MakeSlider(std::string name, float x, float y, float width);
    engine::Toggle* MakeToggle(std::string name, float x, float y, const std::string& caption);
    void Refresh();
    void StopWaiting();

    std::vector<Row> rows_;
    std::vector<LookRow> looks_;
    engine::Ref<engine::Toggle> touchControls_;
    std::string waiting_;
    int waitFrom_ = 0; // the first frame whose key presses count
    engine::Ref<engine::EventSystem> capturing_;
};
