// The player's switch for the on-screen controls, and the touch pad's look input with the
// player's touch look settings.
#include "kits/touch/OnScreenControls.h"

#include <gtest/gtest.h>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputDevice.h"
#include "engine/input/KeyBindings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "kits/touch/Joystick.h"
#include "kits/touch/TouchButton.h"
#include "kits/touch/TouchPad.h"
#include "kits/touch/VirtualInput.h"

using namespace engine;
using touchkit::VirtualInput;

namespace {
// A small screen with two controls and the option that governs them. Members initialise in
// declaration order, and that order matters: the engine comes before any object, the canvas before
// the controls parented to it, and the option last because its list copies the stick and fire
// pointers.
struct Hud {
    Engine engine;
    GameObject* canvas = [] {
        RectTransform* rt = RectTransform::CreateObject("Controls");
        rt->sizeDelta = {1280.f, 720.f};
        // Centring a 1280 by 720 canvas on (640, 360) puts its lower left corner at the origin, so
        // canvas positions and touch pixels agree.
        rt->SetAnchoredPosition({640.f, 360.f});
        rt->gameObject().AddComponent<Canvas>();
        return &rt->gameObject();
    }();
    EventSystem* events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    // A stick with its picture at (200, 200) and a fire button at (1000, 200).
    GameObject* stick = Control("Stick", {200.f, 200.f});
    GameObject* fire = Control("Fire", {1000.f, 200.f});
    touchkit::OnScreenControls* option = [this] {
        auto* o = canvas->AddComponent<touchkit::OnScreenControls>();
        o->controls = {stick, fire};
        return o;
    }();

    GameObject* Control(const char* name, Vector2 at) {
        RectTransform* rt = RectTransform::CreateObject(name, &canvas->transform());
        rt->sizeDelta = {150.f, 150.f};
        // Turns a screen position into an offset from the canvas centre: the stick at (200, 200)
        // gets (-440, -160).
        rt->SetAnchoredPosition(at - Vector2(640.f, 360.f));
        rt->gameObject().AddComponent<Image>();
        // The view compares characters; comparing the bare pointers with a literal would test
        // addresses instead.
        if (std::string_view(name) == "Stick") {
            auto* s = rt->gameObject().AddComponent<touchkit::Joystick>();
            s->center = at;
            s->movementRange = 100.f;
        } else {
            rt->gameObject().AddComponent<touchkit::TouchButton>()->buttonName = "Fire1";
        }
        return &rt->gameObject();
    }
    // Pushes the stick right with one finger and holds fire with another.
    void Play() {
        InputDevice::BeginTouch(1, {200.f, 200.f});
        InputDevice::BeginTouch(2, {1000.f, 200.f});
        engine.Step();
        // The stick was grabbed in the frame before, so this move of 100 pixels equals its range
        // and reads 1. Finger 2 is not lifted, which keeps fire held.
        InputDevice::MoveTouch(1, {300.f, 200.f});
        engine.Step();
    }
    // The first step delivers the lifted fingers and the second leaves the release frame behind,
    // so the next Play starts from rest.
    void Lift() {
        InputDevice::EndTouch(1);
        InputDevice::EndTouch(2);
        engine.Step();
        engine.Step();
    }
};
} // namespace

TEST(OnScreenControls, SwitchedOffTheControlsTakeNoFingerAndAreNotDrawnUntilSwitchedOnAgain) {
    Hud hud;
    hud.engine.Step();
    hud.Play();
    EXPECT_FLOAT_EQ(VirtualInput::GetTouchAxisRaw("Horizontal"), 1.f);
    EXPECT_TRUE(VirtualInput::GetTouchButton("Fire1"));
    hud.Lift();

    // A picture the game itself switched off stays off whatever the option does.
    hud.fire->GetComponent<Image>()->enabled = false;
    KeyBindings::SetTouchControls(false);
    // The option gets one frame to act on the changed setting before anything is checked.
    hud.engine.Step();
    EXPECT_FALSE(hud.option->shown());
    hud.Play();
    EXPECT_EQ(VirtualInput::GetTouchAxisRaw("Horizontal"), 0.f);
    EXPECT_FALSE(VirtualInput::GetTouchButton("Fire1"));
    EXPECT_FALSE(hud.stick->GetComponent<Image>()->isShown());
    EXPECT_EQ(hud.events->Raycast({200.f, 200.f}), nullptr) << "no tap lands on a hidden control";
    EXPECT_TRUE(hud.stick->activeSelf()) << "the game's own showing and hiding is left alone";
    hud.Lift();

    KeyBindings::SetTouchControls(true);
    hud.engine.Step();
    hud.Play();
    EXPECT_FLOAT_EQ(VirtualInput::GetTouchAxisRaw("Horizontal"), 1.f);
    // Fire answers again although its picture is still off, so taking touches does not depend on
    // the picture being enabled.
    EXPECT_TRUE(VirtualInput::GetTouchButton("Fire1"));
    EXPECT_TRUE(hud.stick->GetComponent<Image>()->isShown());
    EXPECT_FALSE(hud.fire->GetComponent<Image>()->enabled);
}

TEST(OnScreenControls, AHudLoadedWhileTheOptionIsOffStartsHidden) {
    Engine engine;
    KeyBindings::SetTouchControls(false);
    auto* stick = GameObject::Create("Stick")->AddComponent<touchkit::Joystick>();
    stick->center = {200.f, 200.f};
    // As a scene loads: the list is set before the switch wakes.
    GameObject* hud = GameObject::Create("Controls");
    // On an active object the component would wake inside AddComponent, while its list was still
    // empty. Keeping the object inactive delays that until the list is filled.
    hud->SetActive(false);
    hud->AddComponent<touchkit::OnScreenControls>()->controls = {&stick->gameObject()};
    hud->SetActive(true);
    // Checked before any step: waking alone must hide the control, without waiting for a frame.
    EXPECT_FALSE(stick->enabled);
    InputDevice::BeginTouch(1, {200.f, 200.f});
    engine.Step();
    EXPECT_FALSE(stick->isHeld());
}

TEST(VirtualInput, TouchLookFollowsTheDragWithThePlayersTouchSensitivityAndInversion) {
    Engine engine;
    auto* pad = GameObject::Create("LookPad")->AddComponent<touchkit::TouchPad>();
    pad->horizontalAxisName = "Mouse X";
    pad->verticalAxisName = "Mouse Y";
    pad->fullSpeed = 600.f;
    struct Case {
        float sensitivity;
        bool invert;
        // The drag runs at 600 pixels a second across, the full speed, giving 1, and at half of
        // that upwards, giving 0.5. Sensitivity 2 doubles both to (2, 1); sensitivity 0.5 with
        // inversion halves both and flips only the vertical, giving (0.5, -0.25).
        Vector2 look; // for a drag of 10 pixels right and 5 up in a 1/60 s frame
    };
    // At the pad's full speed the look turns as a mouse moved 10 pixels a frame: 1 unit.
    for (const Case c : {Case{1.f, false, {1.f, 0.5f}}, Case{2.f, false, {2.f, 1.f}},
                         Case{0.5f, true, {0.5f, -0.25f}}}) {
        KeyBindings::SetLookSensitivity(LookDevice::Touch, c.sensitivity);
        KeyBindings::SetInvertLook(LookDevice::Touch, c.invert);
        InputDevice::BeginTouch(3, {700.f, 400.f});
        engine.Step();
        InputDevice::MoveTouch(3, {710.f, 405.f});
        engine.Step();
        const Vector2 look = VirtualInput::touchLook();
        EXPECT_NEAR(look.x, c.look.x, 1e-4f) << c.sensitivity;
        EXPECT_NEAR(look.y, c.look.y, 1e-4f) << c.sensitivity;
        EXPECT_EQ(engine::Input::GetAxis("Mouse X"), 0.f) << "the mouse's own axis is untouched";
        // Lifting the finger frees the pad for the next case, which reuses the same id, and shows
        // that no look is left over.
        InputDevice::EndTouch(3);
        engine.Step();
        EXPECT_EQ(VirtualInput::touchLook(), Vector2(0.f));
    }
}
