#pragma once
// InputField: a one-line text entry. Typing goes through TypeText while the field is focused
// (a tap focuses it); onValueChanged follows every change of the text, onEndEdit runs when the
// field loses focus. The text label and the placeholder, when set, mirror the text.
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

    bool HandlesPointerClick() const override { return true; }
    bool OnPointerClick(Vector2) override;

protected:
    void OnEnable() override { UpdateLabel(); }
    void OnDisable() override { focused_ = false; }

private:
    void Assign(std::string text, bool notify);
    void UpdateLabel();
    std::string text_;
    bool focused_ = false;
};

} // namespace engine
