#include "engine/input/KeyBindings.h"

#include <gtest/gtest.h>
#include <filesystem>
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputDevice.h"
#include "engine/storage/PlayerPrefs.h"

using namespace engine;

namespace {
EngineOptions WithStore(const std::filesystem::path& file) {
    EngineOptions o;
    o.prefsPath = file.string();
    return o;
}
} // namespace

TEST(KeyBindings, AReboundKeyActsAtOnceIsStoredAndComesBackInTheNextRun) {
    const auto store = std::filesystem::path(::testing::TempDir()) / "bindings.db";
    std::filesystem::remove(store);
    {
        Engine engine(WithStore(store));
        engine.Step();
        EXPECT_TRUE(KeyBindings::Set("Jump", KeyCode::J));
        InputDevice::TapKey(KeyCode::Space);
        engine.Step();
        EXPECT_FALSE(Input::GetButtonDown("Jump")) << "the old key no longer jumps";
        InputDevice::TapKey(KeyCode::J);
        engine.Step();
        EXPECT_TRUE(Input::GetButtonDown("Jump"));
        EXPECT_FALSE(KeyBindings::Set("Dance", KeyCode::K));
        EXPECT_FALSE(KeyBindings::Set("Reload", KeyCode::None));
        EXPECT_EQ(KeyBindings::Get("Reload"), KeyCode::R);
        KeyBindings::SetInvertLook(true);
        KeyBindings::SetLookSensitivity(2.f);
    }
    Engine engine(WithStore(store));
    engine.Step();
    EXPECT_EQ(KeyBindings::Get("Jump"), KeyCode::J);
    InputDevice::TapKey(KeyCode::J);
    engine.Step();
    EXPECT_TRUE(Input::GetButtonDown("Jump")) << "the stored binding applies in a new run";
    InputDevice::AddMouseDelta({0.f, 10.f}); // the mouse goes up
    engine.Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2.f) << "inverted, twice the usual 0.1 a pixel";

    KeyBindings::ResetToDefaults();
    EXPECT_EQ(KeyBindings::Get("Jump"), KeyCode::Space);
    EXPECT_FALSE(KeyBindings::invertLook());
    EXPECT_FALSE(PlayerPrefs::HasKey("controls.key.Jump"));
    InputDevice::AddMouseDelta({0.f, 10.f});
    InputDevice::TapKey(KeyCode::Space);
    engine.Step();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 1.f);
}

TEST(KeyBindings, AStoredValueThatIsNoKeyLeavesTheDefault) {
    Engine engine;
    PlayerPrefs::SetInt("controls.key.Reload", 99999);
    PlayerPrefs::SetFloat("controls.lookSensitivity", 1000.f);
    EXPECT_EQ(KeyBindings::Get("Reload"), KeyCode::R);
    EXPECT_FLOAT_EQ(KeyBindings::lookSensitivity(), 5.f);
}
