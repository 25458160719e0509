#include "kits/shooter/PlayerInput.h"

#include "engine/input/Input.h"
#include "engine/reflect/Visitor.h"

namespace shooter {

using engine::Input;
using engine::KeyCode;

void PlayerInput::Reflect(engine::Visitor& v) {
    v.Field("readDevice", readDevice);
}

void PlayerInput::ReadDevice() {
    move = {Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")};
    look = {Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y")};
    fireHeld = Input::GetButton("Fire1");
    sprintHeld = Input::GetButton("Sprint");
    jumpPressed = jumpPressed || Input::GetButtonDown("Jump");
    reloadPressed = reloadPressed || Input::GetButtonDown("Reload");
    pickUpPressed = pickUpPressed || Input::GetButtonDown("PickUp");
    grenadePressed = grenadePressed || Input::GetButtonDown("Grenade");
    for (int n = 0; n <= 9; ++n)
        if (Input::GetKeyDown(KeyCode(int(KeyCode::Alpha0) + n))) slotPressed = n;
}

void PlayerInput::ConsumePresses() {
    jumpPressed = reloadPressed = pickUpPressed = grenadePressed = false;
    slotPressed = -1;
}

} // namespace shooter
