/*
 * Feeds simulated device events to InputDevice, steps an Engine frame by frame and checks what
 * Input then reports. Events wait in a queue until a frame starts, so a test sends its events
 * first, calls Step or RunFrames, and reads afterwards. Most of what is checked concerns time:
 * presses and releases that last one frame, changes put off to a later frame, and axes that move
 * gradually. Input and InputDevice are called without naming an engine, so every test makes its
 * own Engine before using them. The last test does the same for the Cursor settings.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputDevice.h"
#include "engine/input/KeyBindings.h"

using namespace engine;

namespace {
// Records what a script sees of one key in each Update: 'D' down, 'H' held, 'U' up, '.' nothing.
class KeyWatcher : public Behaviour {
public:
    // A test may point this at another key before stepping. The default J is the key the tests
    // here press.
    KeyCode key = KeyCode::J;
    // Grows by one letter per Update, so its length is also the number of frames run since the
    // last clear.
    std::string seen;

protected:
    // The order of the questions matters: down and up are asked before held, so 'H' stands for a
    // frame in which the key is held with no change. A 'D' or 'U' says nothing about what GetKey
    // returned.
    void Update() override {
        seen += Input::GetKeyDown(key) ? 'D'
                : Input::GetKeyUp(key) ? 'U'
                : Input::GetKey(key)   ? 'H'
                                       : '.';
    }
};

struct Fixture {
    // Members are initialised in the order they are declared, so the engine has to stay above the
    // watcher, whose GameObject is created while that engine exists. The watcher is a plain
    // pointer that the fixture does not delete.
    Engine engine;
    KeyWatcher* watcher = GameObject::Create("Watcher")->AddComponent<KeyWatcher>();
};
} // namespace

TEST(Input, KeyCodesAreTheUsualNumbers) {
    // The numbers are written out instead of taken from the enum, so a renumbered or inserted
    // enumerator fails here.
    const std::pair<KeyCode, int> codes[] = {
        {KeyCode::J, 106},         {KeyCode::A, 97},          {KeyCode::Z, 122},
        {KeyCode::Alpha0, 48},     {KeyCode::Alpha9, 57},     {KeyCode::Space, 32},
        {KeyCode::Return, 13},     {KeyCode::Escape, 27},     {KeyCode::UpArrow, 273},
        {KeyCode::LeftArrow, 276}, {KeyCode::LeftShift, 304}, {KeyCode::F12, 293},
        {KeyCode::Mouse0, 323},    {KeyCode::Mouse2, 325},    {KeyCode::JoystickButton0, 330},
    };
    for (auto [key, code] : codes)
        EXPECT_EQ(int(key), code);
    EXPECT_EQ(KeyCodeFromName("j"), KeyCode::J);
    EXPECT_EQ(KeyCodeFromName("left shift"), KeyCode::LeftShift);
    EXPECT_EQ(KeyCodeFromName("mouse 1"), KeyCode::Mouse1);
    EXPECT_EQ(KeyCodeFromName("f10"), KeyCode::F10);
    EXPECT_EQ(KeyCodeFromName("[5]"), KeyCode::Keypad5);
    EXPECT_EQ(KeyCodeFromName("f13"), KeyCode::None);
    EXPECT_EQ(KeyCodeFromName("nonsense"), KeyCode::None);
    // Joystick buttons count up from 330, so button 1 is 331 and button 19 is 349. Button 20 would
    // be 350 and has no key, so the name gives None.
    EXPECT_EQ(KeyCodeFromName("joystick button 1"), KeyCode(331));
    EXPECT_EQ(KeyCodeFromName("joystick button 19"), KeyCode(349));
    EXPECT_EQ(KeyCodeFromName("joystick button 20"), KeyCode::None);
    EXPECT_EQ(KeyCodeName(KeyCode(336)), "joystick button 6");
    EXPECT_EQ(KeyCodeFromName("page down"), KeyCode::PageDown);
    // The name starts like a function key but has no number after the 'f'.
    EXPECT_EQ(KeyCodeFromName("fx"), KeyCode::None);
    int named = 0;
    // Goes through the codes and back: a code that has a name must be found again by that name.
    // Two codes sharing one name would fail, since the lookup can return just one of them.
    for (int code = 1; code < kKeyCodeCount; ++code) {
        const std::string name = KeyCodeName(KeyCode(code));
        if (name.empty()) continue;
        ++named;
        EXPECT_EQ(int(KeyCodeFromName(name)), code) << name;
    }
    // Without this the loop above would also pass if KeyCodeName returned an empty string for
    // everything.
    EXPECT_GT(named, 100) << "letters, digits, keypad, function keys, mouse, gamepad, names";
}

TEST(Input, PressedKeyIsDownForOneFrameAndHeldUntilReleased) {
    Fixture f;
    f.engine.Step();
    InputDevice::PressKey(KeyCode::J);
    EXPECT_FALSE(Input::GetKey(KeyCode::J)); // nothing changes before the next frame starts
    f.engine.RunFrames(3);
    InputDevice::ReleaseKey(KeyCode::J);
    f.engine.RunFrames(2);
    // One frame before the press gives '.', the three after it "DHH", and the two after the
    // release "U.".
    EXPECT_EQ(f.watcher->seen, ".DHHU.");
    EXPECT_TRUE(Input::GetKeyDown("j") == false && Input::GetKey("j") == false);
    // A misspelt name throws here, while KeyCodeFromName answers None for one it does not know.
    EXPECT_THROW(Input::GetKey("no such key"), std::invalid_argument);
}

TEST(Input, QuickChangesBetweenFramesAreNeverLost) {
    Fixture f;
    InputDevice::TapKey(KeyCode::J); // press and release before the same frame
    f.engine.RunFrames(3);
    // Both events were waiting when the first frame began. The press is applied and the release is
    // put off to the second frame, so a script sees the key go down and then up.
    EXPECT_EQ(f.watcher->seen, "DU.");

    f.watcher->seen.clear();
    InputDevice::PressKey(KeyCode::J);
    f.engine.Step();
    // J is held at this point. The release is seen in the next frame and the new press one frame
    // later, which gives "UDH" after the first 'D'.
    InputDevice::ReleaseKey(KeyCode::J); // let go and press again within one frame
    InputDevice::PressKey(KeyCode::J);
    f.engine.RunFrames(3);
    EXPECT_EQ(f.watcher->seen, "DUDH");

    // Other input sent after a deferred change waits with it, so the order is kept.
    f.watcher->seen.clear();
    // J is still held from the block above, so the first frame takes the release and the press
    // must wait.
    InputDevice::ReleaseKey(KeyCode::J);
    InputDevice::PressKey(KeyCode::J);
    InputDevice::TapKey(KeyCode::Space);
    f.engine.Step();
    EXPECT_EQ(f.watcher->seen, "U");
    // Space had no change of its own in this frame. It waits because it was sent after the
    // deferred press of J.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    f.engine.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::anyKeyDown());
}

TEST(Input, KeyAxesReachFullScaleRawAtOnceAndSmoothedOverFrames) {
    Fixture f;
    InputDevice::PressKey(KeyCode::D);
    f.engine.Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.f);
    // 3 per second for a frame of 1/60 s is 0.05.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.05f, 1e-5f); // sensitivity 3 per second
    f.engine.RunFrames(9);
    // Ten frames in all since the press: 10 x 0.05 = 0.5.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);
    f.engine.RunFrames(15);
    // 25 frames would make 1.25, so this also checks that the value stops at 1.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.f);

    // Snap: the opposite key throws the value back through 0 at once.
    InputDevice::ReleaseKey(KeyCode::D);
    // Left arrow works the same axis as D, towards the negative side. The two events concern
    // different keys, so both take effect in the one Step below.
    InputDevice::PressKey(KeyCode::LeftArrow);
    f.engine.Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1.f);
    // The value was 1 a frame ago. It drops to 0 and then takes one step of 0.05 the other way;
    // without the snap it would still be positive.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-5f);

    // Gravity brings it back to 0 once nothing is held.
    InputDevice::ReleaseKey(KeyCode::LeftArrow);
    f.engine.RunFrames(30);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.f);

    InputDevice::PressKey(KeyCode::W);
    InputDevice::PressKey(KeyCode::S);
    f.engine.Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.f); // both ways cancel out
    // With S gone, W alone drives the axis, and 40 frames are enough to bring it to its full
    // value.
    InputDevice::ReleaseKey(KeyCode::S);
    f.engine.RunFrames(40);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.f);

    EXPECT_THROW(Input::GetAxis("Throttle"), std::invalid_argument);
    InputAxis throttle;
    throttle.name = "Throttle";
    throttle.positiveButton = KeyCode::E;
    Input::AddAxis(throttle);
    // The same call threw before AddAxis. The new axis is known at once, with no Step between.
    EXPECT_FLOAT_EQ(Input::GetAxis("Throttle"), 0.f);
}

TEST(Input, ANameLookedUpOnceFollowsRebindingNewEntriesAndAnotherEngine) {
    // Both names are made before any engine exists and outlive the first one, so whatever they
    // remember of a lookup has to be renewed when the axes or the engine change.
    InputName jump{"Jump"}, lean{"Lean"};
    {
        Fixture f;
        f.engine.Step();
        InputDevice::TapKey(KeyCode::Space);
        f.engine.Step();
        EXPECT_TRUE(Input::GetButtonDown(jump));
        // The name has already been looked up under the old key, so a result kept from that lookup
        // would miss this change.
        ASSERT_TRUE(KeyBindings::Set("Jump", KeyCode::J));
        InputDevice::TapKey(KeyCode::J);
        f.engine.Step();
        EXPECT_TRUE(Input::GetButtonDown(jump)) << "the rebound key";

        // Asking whether an axis exists is allowed for an unknown name; reading its value throws.
        EXPECT_FALSE(Input::HasAxis(lean));
        EXPECT_THROW(Input::GetAxis(lean), std::invalid_argument);
        InputAxis a;
        a.name = "Lean";
        a.positiveButton = KeyCode::E;
        Input::AddAxis(a);
        // The failed lookup just above must not be remembered as final.
        EXPECT_TRUE(Input::HasAxis(lean));
        InputDevice::PressKey(KeyCode::E);
        f.engine.Step();
        EXPECT_FLOAT_EQ(Input::GetAxisRaw(lean), 1.f);

        InputAxis second; // another entry of a known name counts as well
        second.name = "Jump";
        second.positiveButton = KeyCode::K;
        Input::AddAxis(second);
        InputDevice::TapKey(KeyCode::K);
        f.engine.Step();
        // "Jump" now has two entries, one on J and one on K, and a press of either key counts.
        EXPECT_TRUE(Input::GetButtonDown(jump));
    }
    // Another engine has its own settings: an entry where "Lean" was is some other axis.
    Engine other;
    InputAxis throttle;
    throttle.name = "Throttle";
    throttle.positiveButton = KeyCode::E;
    Input::AddAxis(throttle);
    InputDevice::PressKey(KeyCode::E);
    other.Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Throttle"), 1.f);
    EXPECT_FALSE(Input::HasAxis(lean));
    // The name found an axis in the first engine. It must throw here and not return the 1 that
    // "Throttle" reads.
    EXPECT_THROW(Input::GetAxisRaw(lean), std::invalid_argument);
    InputDevice::TapKey(KeyCode::Space);
    other.Step();
    EXPECT_TRUE(Input::GetButtonDown(jump)) << "space again: the binding was the other engine's";
}

TEST(Input, AxesAtRestFollowASettingChangedWhileAKeyIsHeld) {
    Fixture f;
    InputDevice::PressKey(KeyCode::K); // bound to nothing yet
    InputDevice::PressKey(KeyCode::L);
    // Three frames take the two presses well past their down frame, so from here on the keys are
    // merely held.
    f.engine.RunFrames(3);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Jump"), 0.f);

    // No device event comes after these changes: the held keys count at the next frame.
    ASSERT_TRUE(KeyBindings::Set("Jump", KeyCode::K));
    f.engine.Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Jump"), 1.f);
    ASSERT_TRUE(KeyBindings::Set("Jump", KeyCode::Space));
    // K is still held but no longer bound, so the axis gets these frames to fall back to 0.
    f.engine.RunFrames(3);
    EXPECT_FLOAT_EQ(Input::GetAxis("Jump"), 0.f);

    InputAxis lean;
    lean.name = "Lean";
    lean.positiveButton = KeyCode::L;
    Input::AddAxis(lean);
    f.engine.Step();
    // L went down before this axis existed, and its held state counts all the same.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Lean"), 1.f);
}

TEST(Input, IdleOnlyWhileNothingIsHeldOrChangingAndEveryAxisReadsZero) {
    Fixture f;
    const char* axes[] = {"Horizontal", "Vertical", "Fire1", "Jump", "Mouse X", "Mouse Y"};
    bool everIdle = false;
    int step = 0;
    // Compares idle() with the expected answer and, when it is true, also checks what idle
    // promises: no key held, D not just released, and the listed axes at exactly 0. The step
    // number tells the calls apart in a failure message.
    auto check = [&](bool expectIdle) {
        const bool idle = Input::idle();
        ++step;
        EXPECT_EQ(idle, expectIdle) << "check " << step;
        everIdle = everIdle || idle;
        if (!idle) return;
        EXPECT_FALSE(Input::anyKey());
        EXPECT_FALSE(Input::GetKeyUp(KeyCode::D));
        for (const char* axis : axes)
            EXPECT_EQ(Input::GetAxis(axis), 0.f) << axis;
    };
    f.engine.RunFrames(2);
    check(true);
    InputDevice::PressKey(KeyCode::D);
    f.engine.Step();
    check(false);
    InputDevice::ReleaseKey(KeyCode::D);
    f.engine.Step();
    check(false); // came up this frame, and "Horizontal" is still on its way back
    // The release frame is over, but "Horizontal" needs further frames to sink to 0 before idle
    // can be true.
    f.engine.RunFrames(30);
    check(true);
    // Mouse motion belongs to a single frame, so the Step after the next one is idle again without
    // any event to end it.
    InputDevice::AddMouseDelta({3.f, 0.f});
    f.engine.Step();
    check(false);
    f.engine.Step();
    check(true);
    InputDevice::SetStickAxis(1, 0.5f);
    f.engine.RunFrames(3);
    check(false); // held deflection, no new event
    InputDevice::SetStickAxis(1, 0.f);
    f.engine.Step();
    check(true);
    InputDevice::PressKey(KeyCode::K); // no axis of its own
    f.engine.Step();
    check(false);
    InputDevice::ReleaseKey(KeyCode::K);
    f.engine.Step();
    // K is no longer held, but its release counts as a change in this frame. One more Step is
    // needed.
    check(false);
    f.engine.Step();
    check(true);
    EXPECT_TRUE(everIdle);
}

TEST(Input, MouseButtonsPositionAndMotion) {
    Fixture f;
    InputDevice::SetMousePosition({100.f, 50.f});
    // The starting position gets a frame of its own, so the frame checked below holds just the
    // move by (20, -10).
    f.engine.Step();
    InputDevice::MoveMouse({20.f, -10.f});
    InputDevice::ClickMouseButton(0);
    f.engine.Step();
    // MoveMouse adds to the position: 100 + 20 = 120 and 50 - 10 = 40.
    EXPECT_EQ(Input::mousePosition(), (Vector3{120.f, 40.f, 0.f}));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.f); // 20 pixels x 0.1
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.f);
    // One click is visible in three ways: as mouse button 0, as the "Fire1" button and as the key
    // Mouse0.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Mouse0));
    f.engine.Step();
    // A click is a press and a release sent together, so the release shows one frame after the
    // press.
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.f);
}

TEST(Input, TouchesGoThroughTheirPhases) {
    Fixture f;
    InputDevice::BeginTouch(7, {10.f, 10.f});
    f.engine.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The finger id is the number given to BeginTouch, whereas GetTouch takes an index into the
    // current touches. Here index 0 holds finger 7.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    f.engine.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    InputDevice::MoveTouch(7, {15.f, 30.f});
    f.engine.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The distance from the previous position: 15 - 10 = 5 and 30 - 10 = 20.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{5.f, 20.f}));
    InputDevice::EndTouch(7);
    f.engine.Step();
    // An ended touch stays in the list for one frame so that scripts can see it end. After that
    // the list is empty and index 0 is out of range.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    f.engine.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);

    // A tap shorter than a frame still shows Began, then Ended.
    InputDevice::BeginTouch(1, {0.f, 0.f});
    InputDevice::EndTouch(1);
    f.engine.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // As with a quick key tap, the end is put off by one frame.
    f.engine.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST(Input, ReleaseAllLetsGoOfEverything) {
    Fixture f;
    InputDevice::PressKey(KeyCode::W);
    InputDevice::PressMouseButton(1);
    f.engine.Step();
    InputDevice::ReleaseAll();
    f.engine.Step();
    // ReleaseAll produces ordinary releases, seen at the next frame as up events, so scripts
    // waiting for one are not left hanging.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::anyKey());
}

TEST(Cursor, StateIsSettableAndBelongsToTheEngine) {
    {
        Engine engine;
        EXPECT_TRUE(Cursor::visible);
        EXPECT_EQ(Cursor::lockState, CursorLockMode::None);
        Cursor::lockState = CursorLockMode::Locked;
        Cursor::visible = false;
        EXPECT_EQ(Cursor::lockState, CursorLockMode::Locked);
        EXPECT_FALSE(Cursor::visible);
        Cursor::lockState = CursorLockMode::Confined;
        // The explicit conversion must give the same mode as the comparisons above do.
        EXPECT_EQ(CursorLockMode(Cursor::lockState), CursorLockMode::Confined);
    }
    // Made after the first engine is gone. The cursor is reached through static names, yet the
    // values set above must not carry over.
    Engine fresh;
    EXPECT_TRUE(Cursor::visible);
    EXPECT_EQ(Cursor::lockState, CursorLockMode::None);
}
