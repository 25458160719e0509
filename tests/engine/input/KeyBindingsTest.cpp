/*
 * Checks that KeyBindings changes how Input reacts and keeps its settings in PlayerPrefs. A
 * setting is written through a setter or straight into the preferences, then read back through a
 * getter or through the axes after a Step. Every test has an Engine alive while it uses these
 * static calls. Two engines on one file, one after the other, stand for two runs of the game. The
 * other tests give no file and look at fallbacks, limits, key names and changes made behind the
 * setters.
 */
#include "engine/input/KeyBindings.h"

#include <gtest/gtest.h>
#include <cmath>
#include <filesystem>
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputDevice.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PrefStore.h"

using namespace engine;

namespace {
// Engine options that differ from the defaults just in the preferences file.
EngineOptions WithStore(const std::filesystem::path& file) {
    EngineOptions o;
    o.prefsPath = file.string();
    return o;
}
} // namespace

TEST(KeyBindings, AReboundKeyActsAtOnceIsStoredAndComesBackInTheNextRun) {
    const auto store = std::filesystem::path(::testing::TempDir()) / "bindings.db";
    // A file left by an earlier test run would bring its bindings along, so it goes first.
    // Removing a file that does not exist is no error.
    std::filesystem::remove(store);
    {
        // The inner scope ends this engine before the next one opens the same file.
        Engine engine(WithStore(store));
        engine.Step();
        EXPECT_TRUE(KeyBindings::Set("Jump", KeyCode::J));
        InputDevice::TapKey(KeyCode::Space);
        engine.Step();
        EXPECT_FALSE(Input::GetButtonDown("Jump")) << "the old key no longer jumps";
        InputDevice::TapKey(KeyCode::J);
        engine.Step();
        EXPECT_TRUE(Input::GetButtonDown("Jump"));
        // An unknown action is refused, and so is None as a key. Neither call changes anything:
        // "Reload" keeps its R.
        EXPECT_FALSE(KeyBindings::Set("Dance", KeyCode::K));
        EXPECT_FALSE(KeyBindings::Set("Reload", KeyCode::None));
        EXPECT_EQ(KeyBindings::Get("Reload"), KeyCode::R);
        // Mouse, gamepad and touch get different values on purpose, so that a setting applied to
        // the wrong device shows up in the second run.
        KeyBindings::SetInvertLook(LookDevice::Mouse, true);
        KeyBindings::SetLookSensitivity(LookDevice::Mouse, 2.f);
        KeyBindings::SetLookSensitivity(LookDevice::Gamepad, 0.5f);
        KeyBindings::SetInvertLook(LookDevice::Touch, true);
        KeyBindings::SetTouchControls(false);
    }
    Engine engine(WithStore(store));
    engine.Step();
    EXPECT_EQ(KeyBindings::Get("Jump"), KeyCode::J);
    InputDevice::TapKey(KeyCode::J);
    engine.Step();
    EXPECT_TRUE(Input::GetButtonDown("Jump")) << "the stored binding applies in a new run";
    InputDevice::AddMouseDelta({0.f, 10.f}); // the mouse goes up
    engine.Step();
    // 10 pixels x 0.1 x sensitivity 2 = 2, and the inversion makes it -2.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2.f) << "inverted, twice the usual 0.1 a pixel";
    InputDevice::SetStickAxis(3, 1.f); // the right stick pushed up
    engine.Step();
    // The mouse motion was used up in the frame before, so this is the stick alone: 1 x 2 x 0.5 =
    // 1. The mouse's inversion must not touch it.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 1.f) << "the gamepad: half its 2, not inverted";
    EXPECT_TRUE(KeyBindings::invertLook(LookDevice::Touch));
    EXPECT_FALSE(KeyBindings::touchControls());

    KeyBindings::ResetToDefaults();
    EXPECT_EQ(KeyBindings::Get("Jump"), KeyCode::Space);
    for (LookDevice d : {LookDevice::Mouse, LookDevice::Gamepad, LookDevice::Touch}) {
        EXPECT_FALSE(KeyBindings::invertLook(d));
        EXPECT_FLOAT_EQ(KeyBindings::lookSensitivity(d), 1.f);
    }
    EXPECT_TRUE(KeyBindings::touchControls());
    // Resetting removes the stored entry; it does not write Space in its place.
    EXPECT_FALSE(PlayerPrefs::HasKey("controls.key.Jump"));
    // The stick goes back to the centre first, so that "Mouse Y" below comes from the mouse alone:
    // 10 x 0.1 = 1.
    InputDevice::SetStickAxis(3, 0.f);
    InputDevice::AddMouseDelta({0.f, 10.f});
    InputDevice::TapKey(KeyCode::Space);
    engine.Step();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 1.f);
    InputDevice::SetStickAxis(3, 1.f);
    engine.Step();
    // With the sensitivity back at 1, a full push gives the gamepad's plain 2.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 2.f);
}

TEST(KeyBindings, TheSingleLookSettingOfAnOlderStoreStillSetsMouseAndGamepad) {
    Engine engine;
    // These two keys name no device. Mouse and gamepad fall back on them while they have no entry
    // of their own; touch ignores them and keeps its defaults.
    PlayerPrefs::SetFloat("controls.lookSensitivity", 2.f);
    PlayerPrefs::SetInt("controls.invertLook", 1);
    EXPECT_FLOAT_EQ(KeyBindings::lookSensitivity(LookDevice::Mouse), 2.f);
    EXPECT_FLOAT_EQ(KeyBindings::lookSensitivity(LookDevice::Gamepad), 2.f);
    EXPECT_TRUE(KeyBindings::invertLook(LookDevice::Gamepad));
    EXPECT_FLOAT_EQ(KeyBindings::lookSensitivity(LookDevice::Touch), 1.f);
    EXPECT_FALSE(KeyBindings::invertLook(LookDevice::Touch));
    // A device's own setting takes over from the single one.
    KeyBindings::SetInvertLook(LookDevice::Mouse, false);
    EXPECT_FALSE(KeyBindings::invertLook(LookDevice::Mouse));
    EXPECT_TRUE(KeyBindings::invertLook(LookDevice::Gamepad));
    engine.Step();
    InputDevice::AddMouseDelta({0.f, 10.f});
    engine.Step();
    // 10 x 0.1 x 2 = 2. The sensitivity still comes from the single setting, while the positive
    // sign comes from the mouse's own invert setting.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 2.f);
}

TEST(KeyBindings, AStoredValueThatIsNoKeyLeavesTheDefault) {
    Engine engine;
    // The number lies outside the key codes, so Get answers with the default key for the action.
    PlayerPrefs::SetInt("controls.key.Reload", 99999);
    EXPECT_EQ(KeyBindings::Get("Reload"), KeyCode::R);
    // Sensitivities stay within 0.1 .. 5; one that is no number is the default 1.
    struct Case {
        float stored, read;
    };
    // The rows cover a value above the range, two below it, NaN and one that passes unchanged. NaN
    // needs its own row because every ordering comparison with it is false, so limiting by
    // comparison alone may let it through.
    for (const Case c : {Case{1000.f, 5.f}, Case{0.f, 0.1f}, Case{-3.f, 0.1f},
                         Case{std::nanf(""), 1.f}, Case{2.5f, 2.5f}}) {
        // Touch is written past the setter, so the limits must hold when reading. The gamepad goes
        // through the setter below and must end with the same value.
        PlayerPrefs::SetFloat("controls.lookSensitivity.touch", c.stored);
        EXPECT_FLOAT_EQ(KeyBindings::lookSensitivity(LookDevice::Touch), c.read) << c.stored;
        KeyBindings::SetLookSensitivity(LookDevice::Gamepad, c.stored);
        EXPECT_FLOAT_EQ(KeyBindings::lookSensitivity(LookDevice::Gamepad), c.read) << c.stored;
    }
}

// Stores written by earlier versions of the game keep each device's look settings under these
// keys.
TEST(KeyBindings, EachDevicesLookSettingsAreStoredUnderItsOwnKey) {
    Engine engine;
    struct Case {
        LookDevice device;
        const char* sensitivityKey;
        const char* invertKey;
    };
    for (const Case& c :
         {Case{LookDevice::Mouse, "controls.lookSensitivity.mouse", "controls.invertLook.mouse"},
          Case{LookDevice::Gamepad, "controls.lookSensitivity.gamepad",
               "controls.invertLook.gamepad"},
          Case{LookDevice::Touch, "controls.lookSensitivity.touch", "controls.invertLook.touch"}}) {
        // First the setters write and the raw keys are read, then the raw keys are written and the
        // getters are read. A key misspelt in the same way for writing and reading would survive a
        // test that used setters and getters alone.
        KeyBindings::SetLookSensitivity(c.device, 3.f);
        KeyBindings::SetInvertLook(c.device, true);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(c.sensitivityKey), 3.f) << c.sensitivityKey;
        EXPECT_EQ(PlayerPrefs::GetInt(c.invertKey), 1) << c.invertKey;
        // The new values differ from those set above, so a getter that still returned the old ones
        // would fail.
        PlayerPrefs::SetFloat(c.sensitivityKey, 0.5f);
        PlayerPrefs::SetInt(c.invertKey, 0);
        EXPECT_FLOAT_EQ(KeyBindings::lookSensitivity(c.device), 0.5f) << c.sensitivityKey;
        EXPECT_FALSE(KeyBindings::invertLook(c.device)) << c.invertKey;
    }
}

TEST(KeyBindings, SettingsReadEveryFrameFollowTheStoreWhateverChangesIt) {
    Engine engine;
    engine.Step();
    // Reading before anything is changed matters: a value remembered from this first read must be
    // dropped when the store changes below.
    EXPECT_FLOAT_EQ(KeyBindings::lookSensitivity(LookDevice::Touch), 1.f);
    EXPECT_TRUE(KeyBindings::touchControls());

    // Written straight into the preferences, not through the setters.
    PlayerPrefs::SetFloat("controls.lookSensitivity.touch", 3.f);
    PlayerPrefs::SetInt("controls.invertLook", 1);
    PlayerPrefs::SetInt("controls.touchControls", 0);
    EXPECT_FLOAT_EQ(KeyBindings::lookSensitivity(LookDevice::Touch), 3.f);
    EXPECT_TRUE(KeyBindings::invertLook(LookDevice::Gamepad));
    EXPECT_FALSE(KeyBindings::touchControls());
    // Deleting a key counts as a change too, and the default 1 returns.
    PlayerPrefs::DeleteKey("controls.lookSensitivity.touch");
    EXPECT_FLOAT_EQ(KeyBindings::lookSensitivity(LookDevice::Touch), 1.f);

    // Another store bound in its place, then the engine's own again.
    PrefStore other({});
    other.SetFloat("controls.lookSensitivity.touch", 0.5f);
    // The store is bound by pointer and is a local of this test, so it has to be unbound before
    // the test ends.
    PlayerPrefs::Bind(&other);
    EXPECT_FLOAT_EQ(KeyBindings::lookSensitivity(LookDevice::Touch), 0.5f);
    // The other store has no invert or touch control entry, so the defaults show and nothing of
    // the engine's store shines through.
    EXPECT_FALSE(KeyBindings::invertLook(LookDevice::Gamepad));
    EXPECT_TRUE(KeyBindings::touchControls());
    // Null brings back the engine's own store with its contents: the inversion set earlier is
    // there again, and the deleted touch sensitivity still reads 1.
    PlayerPrefs::Bind(nullptr);
    EXPECT_FLOAT_EQ(KeyBindings::lookSensitivity(LookDevice::Touch), 1.f);
    EXPECT_TRUE(KeyBindings::invertLook(LookDevice::Gamepad));
    // Clearing the whole store must reach the getters just as single changes do.
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(KeyBindings::invertLook(LookDevice::Gamepad));
    EXPECT_TRUE(KeyBindings::touchControls());
}
