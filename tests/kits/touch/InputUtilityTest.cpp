/*
 * Checks which utility the static lookup returns as components are disabled, deactivated or
 * destroyed, and how the two source flags filter axis reads. Both tests feed simulated input to a
 * local engine and step it, because touches, keys and destruction take effect through frames,
 * while the enabled state and the flags count at once.
 */
#include "kits/touch/InputUtility.h"

#include <gtest/gtest.h>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputDevice.h"
#include "kits/touch/Joystick.h"
#include "kits/touch/VirtualInput.h"

using namespace engine;
using touchkit::InputUtility;
using touchkit::VirtualInput;

TEST(InputUtility, InstanceIsOnlyAnEnabledUtilityOfTheLiveScene) {
    Engine engine;
    EXPECT_EQ(InputUtility::instance(), nullptr);

    auto* first = GameObject::Create("Utility")->AddComponent<InputUtility>();
    auto* second = GameObject::Create("Spare")->AddComponent<InputUtility>();
    EXPECT_EQ(InputUtility::instance(), first);

    first->enabled = false;
    EXPECT_EQ(InputUtility::instance(), second);
    // Switching off the whole object must rule the utility out just as clearing its own enabled
    // flag did for the first one.
    second->gameObject().SetActive(false);
    EXPECT_EQ(InputUtility::instance(), nullptr);

    first->enabled = true;
    Destroy(&first->gameObject());
    EXPECT_EQ(InputUtility::instance(), first); // destruction takes effect at the frame's end
    engine.Step();
    EXPECT_EQ(InputUtility::instance(), nullptr);
}

TEST(InputUtility, ReadsOnlyTheSourcesItIsSetTo) {
    Engine engine;
    auto* stick = GameObject::Create("Stick")->AddComponent<touchkit::Joystick>();
    stick->center = {200.f, 200.f};
    stick->deadZone = 0.f;
    auto* utility = GameObject::Create("Utility")->AddComponent<InputUtility>();

    InputDevice::BeginTouch(1, {200.f, 200.f});
    InputDevice::PressKey(KeyCode::W);
    // The stick has to see the finger land before it moves. The 50 pixel drag then reads 0.5 with
    // no dead zone, which rests on a default range of 100 pixels.
    engine.Step();
    InputDevice::MoveTouch(1, {250.f, 200.f});
    engine.Step();

    struct Case {
        bool keyboard, touch;
        float horizontal, vertical;
    };
    const Case cases[] = {
        {true, true, 0.5f, 1.f},
        {true, false, 0.f, 1.f},
        {false, true, 0.5f, 0.f},
        {false, false, 0.f, 0.f},
    };
    // No frame is stepped between cases, so the flags must be applied when an axis is read.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "keyboard " << c.keyboard << ", touch " << c.touch);
        utility->useKeyboard = c.keyboard;
        utility->useTouchControls = c.touch;
        EXPECT_FLOAT_EQ(utility->GetAxisRaw("Horizontal"), c.horizontal);
        EXPECT_FLOAT_EQ(utility->GetAxisRaw("Vertical"), c.vertical);
    }
    // The layer itself always reads both.
    EXPECT_FLOAT_EQ(VirtualInput::GetAxisRaw("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(VirtualInput::GetAxisRaw("Vertical"), 1.f);
}
