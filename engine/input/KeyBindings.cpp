#include "engine/input/KeyBindings.h"

#include <algorithm>
#include <string>
#include "engine/input/InputWorld.h"
#include "engine/storage/PlayerPrefs.h"

namespace engine {

namespace {
struct Binding {
    std::string_view button;
    KeyCode key;
};
constexpr Binding kDefaults[] = {
    {"Fire1", KeyCode::Mouse0}, {"Jump", KeyCode::Space}, {"Reload", KeyCode::R},
    {"PickUp", KeyCode::E},     {"Grenade", KeyCode::G},  {"Sprint", KeyCode::LeftShift},
};
constexpr float kBaseMouseLook = 0.1f, kBaseStickLook = 2.f;

std::string KeyOf(std::string_view button) {
    return "controls.key." + std::string(button);
}
bool IsBindable(int code) {
    return code > 0 && code < kKeyCodeCount;
}
} // namespace

const std::vector<std::string_view>& KeyBindings::buttons() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> n;
        for (const Binding& b : kDefaults)
            n.push_back(b.button);
        return n;
    }();
    return names;
}

KeyCode KeyBindings::DefaultKey(std::string_view button) {
    for (const Binding& b : kDefaults)
        if (b.button == button) return b.key;
    return KeyCode::None;
}

KeyCode KeyBindings::Get(std::string_view button) {
    const KeyCode fallback = DefaultKey(button);
    if (fallback == KeyCode::None) return KeyCode::None;
    const int stored = PlayerPrefs::GetInt(KeyOf(button), int(fallback));
    return IsBindable(stored) ? KeyCode(stored) : fallback;
}

bool KeyBindings::Set(std::string_view button, KeyCode key) {
    if (DefaultKey(button) == KeyCode::None || !IsBindable(int(key))) return false;
    PlayerPrefs::SetInt(KeyOf(button), int(key));
    PlayerPrefs::Save();
    InputWorld::Current().SetButtonKey(button, key);
    return true;
}

float KeyBindings::lookSensitivity() {
    return std::clamp(PlayerPrefs::GetFloat("controls.lookSensitivity", 1.f), 0.1f, 5.f);
}

void KeyBindings::SetLookSensitivity(float factor) {
    PlayerPrefs::SetFloat("controls.lookSensitivity", std::clamp(factor, 0.1f, 5.f));
    PlayerPrefs::Save();
    Apply();
}

bool KeyBindings::invertLook() {
    return PlayerPrefs::GetInt("controls.invertLook", 0) != 0;
}

void KeyBindings::SetInvertLook(bool invert) {
    PlayerPrefs::SetInt("controls.invertLook", invert ? 1 : 0);
    PlayerPrefs::Save();
    Apply();
}

void KeyBindings::ResetToDefaults() {
    for (const Binding& b : kDefaults)
        PlayerPrefs::DeleteKey(KeyOf(b.button));
    PlayerPrefs::DeleteKey("controls.lookSensitivity");
    PlayerPrefs::DeleteKey("controls.invertLook");
    PlayerPrefs::Save();
    Apply();
}

void KeyBindings::Apply() {
    InputWorld& input = InputWorld::Current();
    for (const Binding& b : kDefaults)
        input.SetButtonKey(b.button, Get(b.button));
    const float s = lookSensitivity();
    input.SetLook(kBaseMouseLook * s, kBaseStickLook * s, invertLook());
}

} // namespace engine
