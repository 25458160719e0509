#pragma once
// The main menu scene file content/scenes/MainMenu.json, loaded the way the game loads it (build
// index 1, every component type of the game registered), run headless, with the two sounds of
// the menu as clips so that the null audio backend counts what would be heard.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioWorld.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registry.h"
#include "engine/sceneio/SceneFiles.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "tests/game/GameContent.h"
#include "game/frontend/DynamicMissionScreen.h"

namespace menutest {

using gamecontent::Joined;

class MainMenuScene : public ::testing::Test {
protected:
    static constexpr int kMenuIndex = 1;

    void SetUp() override {
        ASSERT_TRUE(gamecontent::UseContentFolder())
            << "no content folder above " << std::filesystem::current_path();
        engine::Resources::Add("sounds/Click", engine::AudioClip::Create("Click", 0.1f));
        engine::Resources::Add("sounds/BG", engine::AudioClip::Create("BG", 30.f));
        engine::SceneManager::SetBuildList({"Boot", "MainMenu", "LoadingScreen", "Mission"});
        RegisterFile("MainMenu");
    }

    // Scene `name` is built from content/scenes/<name>.json.
    void RegisterFile(const std::string& name) { gamecontent::RegisterSceneFile(name, loadError_); }

    // Loads the menu by its build index and runs its first frame, with the more-missions feed
    // read from `feedLink` (by default an address that refuses at once: tests stay off the net).
    void LoadMenu() {
        engine::SceneManager::LoadScene(kMenuIndex);
        engine.Step();
        ASSERT_TRUE(loadError_.empty()) << "the scene file did not load: " << loadError_;
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "MainMenu")
            << "errors:" << Joined(engine.log().Errors());
        for (DynamicMissionScreen* feed : engine::FindObjectsOfType<DynamicMissionScreen>(true))
            feed->link = feedLink;
        engine.Step();
    }

    void ExpectNoErrors() {
        const std::vector<std::string> errors = engine.log().Errors();
        EXPECT_TRUE(errors.empty()) << "errors:" << Joined(errors);
    }

    // An object of the active scene by its path from a root, active or not.
    engine::GameObject& At(const std::string& path) {
        return gamecontent::ObjectAt(engine.activeScene(), path);
    }
    template <class T> T& At(const std::string& path) {
        return gamecontent::ComponentAt<T>(engine.activeScene(), path);
    }
    const std::string& TextAt(const std::string& path) { return At<engine::Text>(path).text; }
    // Clicks the button at `path` the way a tap does; false when it is inactive or disabled.
    bool Tap(const std::string& path) { return At<engine::Button>(path).Click(); }
    bool Shown(const std::string& path) { return At(path).activeInHierarchy(); }

    static engine::NullAudioBackend& Audio() {
        return *engine::AudioWorld::Current().nullBackend();
    }
    static int Clicks() { return Audio().PlayCount("Click"); }

    engine::Engine engine;
    std::string feedLink = gamecontent::kNoFeed;
    std::string loadError_;
};

// Paths of the menu scene.
inline const std::string kMenu = "Canvas/MainMenu";
inline const std::string kPopup = kMenu + "/Popup/Box";
inline const std::string kMainPanel = kMenu + "/MainPanel";

} // namespace menutest
