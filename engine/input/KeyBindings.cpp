/*
 * Keeps the player's control settings in the preference store and hands them to the input system.
 * A setter writes the store and saves it first; the key and look setters then update InputWorld,
 * while the touch switch is only stored and read back through its getter. Look and touch settings
 * are served from one cached copy, refilled when the store's version differs from the one it was
 * read at. Key bindings are looked up in the store on each call. Apply pushes the stored keys and
 * the mouse and stick look in one go.
 */
#include "engine/input/KeyBindings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include "engine/input/InputWorld.h"
#include "engine/storage/PlayerPrefs.h"

namespace engine {

namespace {
struct Binding {
    std::string_view button;
    KeyCode key;
};
// The table decides which buttons exist: a name missing here has no default, so Get returns None
// and Set refuses it. The name is also part of the store key, so renaming a button loses its saved
// binding.
constexpr Binding kDefaults[] = {
    {"Fire1", KeyCode::Mouse0}, {"Jump", KeyCode::Space}, {"Reload", KeyCode::R},
    {"PickUp", KeyCode::E},     {"Grenade", KeyCode::G},  {"Sprint", KeyCode::LeftShift},
};
// Look factors at sensitivity 1. Apply multiplies them by the player's setting, so a sensitivity
// of 2 gives 0.2 for the mouse and 4 for the stick.
constexpr float kBaseMouseLook = 0.1f, kBaseStickLook = 2.f;

std::string KeyOf(std::string_view button) {
    return "controls.key." + std::string(button);
}
// Keys of the keyboard and mouse; the gamepad's buttons press the bound keys instead.
bool IsBindable(int code) {
    return code > 0 && code < int(KeyCode::JoystickButton0);
}
} // namespace

const std::vector<std::string_view>& KeyBindings::buttons() {
    // Built once, on the first call. The views point at string literals, so they stay valid for
    // the whole run.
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
    // A stored code outside the bindable range gives the default without rewriting the store. If
    // "Jump" holds a gamepad code, Space is returned.
    return IsBindable(stored) ? KeyCode(stored) : fallback;
}

bool KeyBindings::Set(std::string_view button, KeyCode key) {
    // DefaultKey doubles as the test for a known button. Both checks come before the write, so a
    // refused call leaves store and input alone. Another button holding the same key is no reason
    // to refuse.
    if (DefaultKey(button) == KeyCode::None || !IsBindable(int(key))) return false;
    PlayerPrefs::SetInt(KeyOf(button), int(key));
    PlayerPrefs::Save();
    InputWorld::Current().SetButtonKey(button, key);
    return true;
}

namespace {
constexpr std::string_view kLegacySensitivity = "controls.lookSensitivity";
constexpr std::string_view kLegacyInvert = "controls.invertLook";
constexpr std::string_view kTouchControls = "controls.touchControls";
constexpr LookDevice kDevices[] = {LookDevice::Mouse, LookDevice::Gamepad, LookDevice::Touch};

// The per-device keys are the legacy key, a dot and the device's name. Spelt out, so that the
// look settings read every frame build no strings.
std::string_view SensitivityKey(LookDevice device) {
    switch (device) {
    case LookDevice::Mouse:
        // Leaves the switch for the last return, which also catches a value outside the enum.
        break;
    case LookDevice::Gamepad:
        return "controls.lookSensitivity.gamepad";
    case LookDevice::Touch:
        return "controls.lookSensitivity.touch";
    }
    return "controls.lookSensitivity.mouse";
}
std::string_view InvertKey(LookDevice device) {
    switch (device) {
    case LookDevice::Mouse:
        break;
    case LookDevice::Gamepad:
        return "controls.invertLook.gamepad";
    case LookDevice::Touch:
        return "controls.invertLook.touch";
    }
    return "controls.invertLook.mouse";
}
// The touch pad came after the single setting, so only the mouse and gamepad inherit it.
bool InheritsLegacy(LookDevice device) {
    return device != LookDevice::Touch;
}
float ClampSensitivity(float factor) {
    // NaN would pass through std::clamp unchanged, so non-finite values become 1 first. 0 gives
    // 0.1 and 9 gives 5.
    return std::isfinite(factor) ? std::clamp(factor, 0.1f, 5.f) : 1.f;
}

// The look and touch settings are read every frame (the touch pad's look, the on-screen
// controls): they are read from the store once and again only after the store changed.
struct Settings {
    std::uint64_t prefsVersion = 0; // no store has version 0
    // Indexed by Slot: 0 mouse, 1 gamepad, 2 touch.
    float sensitivity[3] = {};
    bool invert[3] = {};
    bool touchControls = true;
};

// A device's place in Settings; anything else reads as the mouse, as its keys do.
size_t Slot(LookDevice device) {
    return device == LookDevice::Gamepad ? 1 : device == LookDevice::Touch ? 2 : 0;
}

const Settings& Current() {
    static Settings s;
    // Taken before the values are read, so the cache is never marked newer than what it holds.
    const std::uint64_t version = PlayerPrefs::version();
    if (s.prefsVersion == version) return s;
    for (LookDevice d : kDevices) {
        const size_t i = Slot(d);
        float fallback = 1.f;
        // A device's own value wins, then the legacy one, then 1. With a legacy value of 2 and a
        // gamepad value of 0.5, the mouse reads 2, the gamepad 0.5 and touch 1.
        if (InheritsLegacy(d)) fallback = PlayerPrefs::GetFloat(kLegacySensitivity, 1.f);
        // Clamped on reading as well, because a legacy value has not passed through
        // SetLookSensitivity.
        s.sensitivity[i] = ClampSensitivity(PlayerPrefs::GetFloat(SensitivityKey(d), fallback));
        int invertFallback = 0;
        if (InheritsLegacy(d)) invertFallback = PlayerPrefs::GetInt(kLegacyInvert, 0);
        s.invert[i] = PlayerPrefs::GetInt(InvertKey(d), invertFallback) != 0;
    }
    s.touchControls = PlayerPrefs::GetInt(kTouchControls, 1) != 0;
    s.prefsVersion = version;
    return s;
}
} // namespace

float KeyBindings::lookSensitivity(LookDevice device) {
    return Current().sensitivity[Slot(device)];
}

void KeyBindings::SetLookSensitivity(LookDevice device, float factor) {
    PlayerPrefs::SetFloat(SensitivityKey(device), ClampSensitivity(factor));
    PlayerPrefs::Save();
    // Apply reads the value back from the store, so the write has to come first.
    Apply();
}

bool KeyBindings::invertLook(LookDevice device) {
    return Current().invert[Slot(device)];
}

void KeyBindings::SetInvertLook(LookDevice device, bool invert) {
    PlayerPrefs::SetInt(InvertKey(device), invert ? 1 : 0);
    PlayerPrefs::Save();
    Apply();
}

bool KeyBindings::touchControls() {
    return Current().touchControls;
}

void KeyBindings::SetTouchControls(bool shown) {
    PlayerPrefs::SetInt(std::string(kTouchControls), shown ? 1 : 0);
    PlayerPrefs::Save();
}

void KeyBindings::ResetToDefaults() {
    for (const Binding& b : kDefaults)
        PlayerPrefs::DeleteKey(KeyOf(b.button));
    // The legacy keys must go too, or the mouse and gamepad would fall back to them instead of the
    // defaults.
    PlayerPrefs::DeleteKey(std::string(kLegacySensitivity));
    PlayerPrefs::DeleteKey(std::string(kLegacyInvert));
    for (LookDevice d : kDevices) {
        PlayerPrefs::DeleteKey(SensitivityKey(d));
        PlayerPrefs::DeleteKey(InvertKey(d));
    }
    PlayerPrefs::DeleteKey(std::string(kTouchControls));
    PlayerPrefs::Save();
    Apply();
}

void KeyBindings::Apply() {
    InputWorld& input = InputWorld::Current();
    for (const Binding& b : kDefaults)
        input.SetButtonKey(b.button, Get(b.button));
    // Touch look is not passed on here; its user asks lookSensitivity and invertLook.
    input.SetLook(
        kBaseMouseLook * lookSensitivity(LookDevice::Mouse), invertLook(LookDevice::Mouse),
        kBaseStickLook * lookSensitivity(LookDevice::Gamepad), invertLook(LookDevice::Gamepad));
}

} // namespace engine
