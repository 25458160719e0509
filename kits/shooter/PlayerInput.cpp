#include "kits/shooter/PlayerInput.h"

#include "engine/input/Input.h"
#include "engine/reflect/Visitor.h"

namespace shooter {

using engine::Input;
using engine::KeyCode;

void PlayerInput::Reflect(engine::Visitor& v) {
    v.Field("readDevice", readDevice);
}

namespace {
// Read every frame: looked up once.
engine::InputName kHorizontal{"Horizontal"}, kVertical{"Vertical"}, kMouseX{"Mouse X"},
    kMouseY{"Mouse Y"}, kFire{"Fire1"}, kSprint{"Sprint"}, kJump{"Jump"}, kReload{"Reload"},
    kPickUp{"PickUp"}, kGrenade{"Grenade"};
} // namespace

void PlayerInput::ReadDevice() {
    if (Input::idle()) { // nothing held, pressed or deflected: the resting values
        move = look = {0.f, 0.f};
        fireHeld = sprintHeld = false;
        return;
    }
    move = {Input::GetAxis(kHorizontal), Input::GetAxis(kVertical)};
    look = {Input::GetAxis(kMouseX), Input::GetAxis(kMouseY)};
    fireHeld = Input::GetButton(kFire);
    sprintHeld = Input::GetButton(kSprint);
    jumpPressed = jumpPressed || Input::GetButtonDown(kJump);
    reloadPressed = reloadPressed || Input::GetButtonDown(kReload);
    pickUpPressed = pickUpPressed || Input::GetButtonDown(kPickUp);
    grenadePressed = grenadePressed || Input::GetButtonDown(kGrenade);
    // A number key can only have gone down in a frame in which some key did.
    if (!Input::anyKeyDown()) return;
    for (int n = 0; n <= 9; ++n)
        if (Input::GetKeyDown(KeyCode(int(KeyCode::Alpha0) + n))) slotPressed = n;
}

void PlayerInput::ConsumePresses() {
    jumpPressed = reloadPressed = pickUpPressed = grenadePressed = false;
    slotPressed = -1;
}

} // namespace shooter
