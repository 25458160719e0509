#pragma once
// Cursor: whether the mouse pointer shows and whether it is held in the window. Plain state of
// the current engine, read by the windowed runner (which hides a locked pointer):
//   Cursor::visible = true;
//   Cursor::lockState = CursorLockMode::None;
// A new engine starts visible and unlocked.

namespace engine {

enum class CursorLockMode { None, Locked, Confined };

class Cursor {
public:
    // Reads and assigns like a static bool field.
    class VisibleProperty {
    public:
        operator bool() const;
        VisibleProperty& operator=(bool visible);
    };
    // Reads and assigns like a static CursorLockMode field.
    class LockStateProperty {
    public:
        operator CursorLockMode() const;
        LockStateProperty& operator=(CursorLockMode mode);
    };

    static VisibleProperty visible;
    static LockStateProperty lockState;
};

} // namespace engine
