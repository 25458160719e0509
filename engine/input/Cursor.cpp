/*
 * Lets cursor visibility and lock mode be used like plain variables: reading or assigning either
 * static object is forwarded to the current InputWorld, so the values belong to that world and
 * change with it.
 */
#include "engine/input/Cursor.h"

#include "engine/input/InputWorld.h"

namespace engine {

Cursor::VisibleProperty Cursor::visible;
Cursor::LockStateProperty Cursor::lockState;

Cursor::VisibleProperty::operator bool() const {
    return InputWorld::Current().cursorVisible;
}

Cursor::VisibleProperty& Cursor::VisibleProperty::operator=(bool v) {
    InputWorld::Current().cursorVisible = v;
    return *this;
}

Cursor::LockStateProperty::operator CursorLockMode() const {
    return InputWorld::Current().cursorLockState;
}

Cursor::LockStateProperty& Cursor::LockStateProperty::operator=(CursorLockMode mode) {
    InputWorld::Current().cursorLockState = mode;
    return *this;
}

} // namespace engine
