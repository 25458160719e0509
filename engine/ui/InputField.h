#pragma once
// InputField: a one-line text entry. Typing goes through TypeText while the field is focused
// (a tap focuses it); onValueChanged follows every change of the text, onEndEdit runs when the
// field loses focus. The text label and the placeholder, when set, mirror the text. While the
// field is focused its caret blinks at the insertion point (the end of the text), shown solid
// for the first half-period after focusing and after every keystroke.
#include <string>
#include <string_view>
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

class InputField : public Selectable {
public:
    // ---- Settings ----
    Ref<Text> textComponent;
    Ref<Graphic> placeholder; // shown while the text is empty
    int characterLimit = 0;   // in characters (UTF-8 code points); 0 = none
    bool readOnly = false;
    float caretBlinkRate = 0.85f; // blinks per second; 0 = always shown
    int caretWidth = 1;           // pixels
    Color caretColor{0.196f, 0.196f, 0.196f, 1.f};
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

    // The settings, then text (set without notifying, after characterLimit).
    void Reflect(Visitor& v) override;

    // ---- Text ----
    const std::string& text() const { return text_; }
    void SetText(std::string text); // cut to characterLimit; notifies on change
    void SetTextWithoutNotify(std::string text);

    // ---- Editing ----
    bool isFocused() const { return focused_; }
    void ActivateInputField();   // focuses (when it can take input) and selects
    void DeactivateInputField(); // ends editing: onEndEdit with the text
    // Appends typed characters while focused and editable; false otherwise. "\b" deletes the
    // last character.
    bool TypeText(std::string_view typed);
    // Whether the caret is drawn at unscaled time `now` (focused and in the lit half of a blink).
    bool IsCaretShown(float now) const;

    bool HandlesPointerClick() const override { return true; }
    bool OnPointerClick(Vector2) override;

protected:
    void OnEnable() override { UpdateLabel(); }
    void OnDisable() override {
        Selectable::OnDisable();
        focused_ = false;
    }

private:
    void Assign(std::string text, bool notify);
    void UpdateLabel();
    std::string text_;
    bool focused_ = false;
    float caretSince_ = 0.f; // unscaled time the blink last restarted
};

} // namespace engine
