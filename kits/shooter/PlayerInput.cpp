#include "kits/shooter/PlayerInput.h"

#include "engine/input/Input.h"
#include "engine/reflect/Visitor.h"

namespace shooter {

using engine::Input;
using engine::KeyCode;

void PlayerInput::Reflect(engine::Visitor& v) {
    v.Field("readDevice", readDevice);
    v.Field("sprintKey", sprintKey);
    v.Field("reloadKey", reloadKey);
    v.Field("pickUpKey", pickUpKey);
    v.Field("grenadeKey", grenadeKey);
}

void PlayerInput::ReadDevice() {
    move = {Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")};
    look = {Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y")};
    fireHeld = Input::GetButton("Fire1");
    sprintHeld = Input::GetKey(sprintKey);
    jumpPressed = jumpPressed || Input::GetButtonDown("Jump");
    reloadPressed = reloadPressed || Input::GetKeyDown(reloadKey);
    pickUpPressed = pickUpPressed || Input::GetKeyDown(pickUpKey);
    grenadePressed = grenadePressed || Input::GetKeyDown(grenadeKey);
    for (int n = 0; n <= 9; ++n)
        if (Input::GetKeyDown(KeyCode(int(KeyCode::Alpha0) + n))) slotPressed = n;
}

void PlayerInput::ConsumePresses() {
    jumpPressed = reloadPressed = pickUpPressed = grenadePressed = false;
    slotPressed = -1;
}

} // namespace shooter
