#pragma once
// ControlsOptions: the controls page of the options. A button per rebindable control shows its
// key ("JUMP: SPACE"); clicking it waits for the next key or mouse button and binds it (Escape
// keeps the old key). Below them: the look speed (- and +), inverted look, and a reset to the
// defaults. Everything is stored at once (KeyBindings). The rows are built under this object
// when it wakes, the button labels refreshed whenever the page opens.
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Text;
} // namespace engine

class ControlsOptions : public engine::Behaviour {
public:
    void Reflect(engine::Visitor& v) override {}

    // ---- What the buttons do (also for code and tests) ----
    void BeginRebind(std::string_view button);
    const std::string& waitingFor() const { return waiting_; } // empty: not waiting
    void ChangeLookSpeed(float step);
    void ToggleInvertLook();
    void ResetControls();

    // The label of the row of `button` as shown, or empty when there is no such row.
    std::string RowText(std::string_view button) const;
    engine::Button* RowButton(std::string_view button) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    struct Row {
        std::string button;
        engine::Ref<engine::Button> widget;
        engine::Ref<engine::Text> label;
    };
    engine::Button* MakeButton(std::string name, float x, float y, float width,
                               engine::Text** label);
    void Refresh();

    std::vector<Row> rows_;
    engine::Ref<engine::Text> speedLabel_, invertLabel_;
    std::string waiting_;
};
