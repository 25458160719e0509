/*
 * Keeps a text entry's string, label, placeholder and focus in step. Edits from code, typing and
 * loading all meet in Assign, which cuts the text, drops it if nothing changed, stores it,
 * refreshes the label and then notifies if asked. Focus gates typing and the caret, and giving it
 * up through DeactivateInputField raises onEndEdit.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/reflect/Visitor.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// UTF-8 continuation bytes have the form 10xxxxxx.
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}
// Byte length of the first `limit` code points of s.
size_t PrefixOfCodePoints(std::string_view s, int limit) {
    size_t i = 0;
    for (int n = 0; i < s.size() && n < limit; ++n) {
        // Steps over a lead byte, then its continuation bytes, so a cut never splits a character:
        // "aé" with limit 1 gives 1 byte, with limit 2 gives 3.
        ++i;
        while (i < s.size() && IsContinuation(static_cast<unsigned char>(s[i])))
            ++i;
    }
    return i;
}
} // namespace

void InputField::SetText(std::string text) {
    Assign(std::move(text), true);
}

void InputField::SetTextWithoutNotify(std::string text) {
    Assign(std::move(text), false);
}

void InputField::Assign(std::string text, bool notify) {
    if (characterLimit > 0) text.resize(PrefixOfCodePoints(text, characterLimit));
    // Compared after the cut, so typing past a full limit changes nothing and notifies nobody.
    if (text == text_) return;
    text_ = std::move(text);
    UpdateLabel();
    if (notify)
        Engine::Current().Guarded(this, "onValueChanged", [&] { onValueChanged.Invoke(text_); });
}

void InputField::ActivateInputField() {
    if (!CanReceiveInput()) return;
    focused_ = true;
    caretSince_ = Time::unscaledTime();
    Select();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a handler that deactivates the field again returns at once.
    focused_ = false;
    Engine::Current().Guarded(this, "onEndEdit", [&] { onEndEdit.Invoke(text_); });
}

bool InputField::TypeText(std::string_view typed) {
    if (!focused_ || readOnly || !CanReceiveInput()) return false;
    std::string next = text_;
    for (char c : typed) {
        if (c == '\b') {
            // Drops the trailing continuation bytes, then the lead byte below, so one backspace
            // removes a whole multi-byte character.
            while (!next.empty() && IsContinuation(static_cast<unsigned char>(next.back())))
                next.pop_back();
            if (!next.empty()) next.pop_back();
        } else {
            next.push_back(c);
        }
    }
    caretSince_ = Time::unscaledTime();
    // The limit applies to the finished batch: with limit 3, "abc" plus "\bd" becomes "abd".
    SetText(std::move(next));
    return true;
}

bool InputField::IsCaretShown(float now) const {
    if (!focused_ || readOnly) return false;
    if (!(caretBlinkRate > 0.f)) return true;
    const float period = 1.f / caretBlinkRate;
    // At 0.85 blinks per second the period is about 1.18 s, lit for the first 0.59 s.
    return std::fmod(std::max(now - caretSince_, 0.f), period) < period * 0.5f;
}

bool InputField::OnPointerClick(Vector2) {
    if (!CanReceiveInput()) return false;
    ActivateInputField();
    return true;
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent.get()) t->text = text_;
    if (Graphic* p = placeholder.get()) p->enabled = text_.empty();
}

void InputField::Reflect(Visitor& v) {
    Selectable::Reflect(v);
    v.Field("textComponent", textComponent);
    v.Field("placeholder", placeholder);
    v.Field("characterLimit", characterLimit);
    v.Field("readOnly", readOnly);
    v.Field("caretBlinkRate", caretBlinkRate);
    v.Field("caretWidth", caretWidth);
    v.Field("caretColor", caretColor);
    v.Field("onValueChanged", onValueChanged);
    v.Field("onEndEdit", onEndEdit);
    v.Property(
        "text", [this] { return text(); },
        [this](const std::string& t) { SetTextWithoutNotify(t); });
}

} // namespace engine
