/*
 * Translates between key names and KeyCode values in both directions. Single characters map
 * through their character code, numbered families such as "mouse 3" through an offset from the
 * family's first code, and the remaining keys through one table that both directions search.
 * KeyCodeName calls KeyCodeFromName to decide which punctuation has a name, so the two must stay
 * in step. An unknown name gives KeyCode::None and a code without a name gives an empty string.
 */
#include "engine/input/KeyCode.h"

#include <string>

namespace engine {

namespace {
struct Entry {
    std::string_view name;
    KeyCode key;
};
// Names are compared exactly, in lower case with single blanks: "Left Shift" is not found. The
// first match wins in either direction.
constexpr Entry kNames[] = {
    {"backspace", KeyCode::Backspace},
    {"tab", KeyCode::Tab},
    {"clear", KeyCode::Clear},
    {"return", KeyCode::Return},
    {"pause", KeyCode::Pause},
    {"escape", KeyCode::Escape},
    {"space", KeyCode::Space},
    {"delete", KeyCode::Delete},
    {"enter", KeyCode::KeypadEnter},
    {"up", KeyCode::UpArrow},
    {"down", KeyCode::DownArrow},
    {"right", KeyCode::RightArrow},
    {"left", KeyCode::LeftArrow},
    {"insert", KeyCode::Insert},
    {"home", KeyCode::Home},
    {"end", KeyCode::End},
    {"page up", KeyCode::PageUp},
    {"page down", KeyCode::PageDown},
    {"numlock", KeyCode::Numlock},
    {"caps lock", KeyCode::CapsLock},
    {"scroll lock", KeyCode::ScrollLock},
    {"right shift", KeyCode::RightShift},
    {"left shift", KeyCode::LeftShift},
    {"right ctrl", KeyCode::RightControl},
    {"left ctrl", KeyCode::LeftControl},
    {"right alt", KeyCode::RightAlt},
    {"left alt", KeyCode::LeftAlt},
};
} // namespace

KeyCode KeyCodeFromName(std::string_view name) {
    if (name.size() == 1) {
        const char c = name[0];
        // The cast works because letter and digit keys use their character codes as values.
        // Capital letters are not accepted and end in None.
        if (c >= 'a' && c <= 'z') return KeyCode(c);
        if (c >= '0' && c <= '9') return KeyCode(c);
        switch (c) {
        case ' ':
            return KeyCode::Space;
        case '\'':
            return KeyCode::Quote;
        case ',':
            return KeyCode::Comma;
        case '-':
            return KeyCode::Minus;
        case '.':
            return KeyCode::Period;
        case '/':
            return KeyCode::Slash;
        case ';':
            return KeyCode::Semicolon;
        case '=':
            return KeyCode::Equals;
        case '[':
            return KeyCode::LeftBracket;
        case '\\':
            return KeyCode::Backslash;
        case ']':
            return KeyCode::RightBracket;
        case '`':
            return KeyCode::BackQuote;
        default:
            // A single character is settled here and does not reach the longer forms below.
            return KeyCode::None;
        }
    }
    // "mouse 0".."mouse 6", "joystick button 0".."joystick button 19", "f1".."f12", "[0]".."[9]"
    // (keypad)
    constexpr std::string_view kJoystick = "joystick button ";
    // The length limits leave room for one or two digits after the prefix, so n cannot overflow.
    if (name.size() > kJoystick.size() && name.size() <= kJoystick.size() + 2 &&
        name.substr(0, kJoystick.size()) == kJoystick) {
        int n = 0;
        for (char c : name.substr(kJoystick.size())) {
            if (c < '0' || c > '9') return KeyCode::None;
            n = n * 10 + (c - '0');
        }
        // "joystick button 12" builds n as 1, then 12. Numbers from 20 to 99 are refused; a
        // leading zero is accepted, so "07" means 7.
        if (n <= 19) return KeyCode(int(KeyCode::JoystickButton0) + n);
        return KeyCode::None;
    }
    if (name.size() == 7 && name.substr(0, 6) == "mouse " && name[6] >= '0' && name[6] <= '6')
        return KeyCode(int(KeyCode::Mouse0) + (name[6] - '0'));
    // Two or three characters starting with 'f' are taken as a function key. A non-digit returns
    // None at once, so a table name of that shape would not be reached. "f0" and "f13" fall
    // through and find nothing.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
        int n = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return KeyCode::None;
            n = n * 10 + (c - '0');
        }
        // F1 is number 1, hence the -1: "f12" gives F1 + 11.
        if (n >= 1 && n <= 12) return KeyCode(int(KeyCode::F1) + n - 1);
    }
    if (name.size() == 3 && name[0] == '[' && name[2] == ']' && name[1] >= '0' && name[1] <= '9')
        return KeyCode(int(KeyCode::Keypad0) + (name[1] - '0'));
    // The named keys last: no name of the table has one of the shapes above ("f5" is read
    // every frame by the quick save).
    for (const Entry& e : kNames)
        if (e.name == name) return e.key;
    return KeyCode::None;
}

std::string KeyCodeName(KeyCode key) {
    const int code = int(key);
    // Other printable codes count only if the parser maps the character back to this same key, so
    // '!' gets no name here. Starting above ' ' keeps a bare blank from being returned as a name.
    if ((code >= 'a' && code <= 'z') || (code >= '0' && code <= '9') ||
        (code > ' ' && code < 127 && KeyCodeFromName(std::string(1, char(code))) == key))
        return std::string(1, char(code));
    for (const Entry& e : kNames)
        if (e.key == key) return std::string(e.name);
    if (key >= KeyCode::Mouse0 && key <= KeyCode::Mouse6)
        return "mouse " + std::to_string(code - int(KeyCode::Mouse0));
    if (key >= KeyCode::JoystickButton0 && key <= KeyCode::JoystickButton19)
        return "joystick button " + std::to_string(code - int(KeyCode::JoystickButton0));
    // The reverse of the parser's offset: F5 is 4 past F1, so 1 is added to give "f5".
    if (key >= KeyCode::F1 && key <= KeyCode::F12)
        return "f" + std::to_string(code - int(KeyCode::F1) + 1);
    if (key >= KeyCode::Keypad0 && key <= KeyCode::Keypad9)
        return "[" + std::to_string(code - int(KeyCode::Keypad0)) + "]";
    return {};
}

} // namespace engine
