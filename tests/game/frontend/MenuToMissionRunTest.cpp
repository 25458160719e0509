// One scripted run through the front end from a fresh store, on the game's own scene files:
// the boot scene hands over to the main menu, New game, the first level, a gun and a skin, the
// booster store's play button, the loading scene, and the mission scene starting the training
// run with the chosen gun's skin kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "sdks/analytics/Analytics.h"
#include "game/GameComponents.h"
#include "game/frontend/GunSelection.h"
#include "game/hud/Fader.h"
#include "game/mission/myGameManager.h"
#include "tests/game/GameContent.h"
#include "tests/game/frontend/MainMenuFixture.h"

using engine::PlayerPrefs;
using engine::SceneManager;

namespace {

engine::GameObject& Find(const std::string& path) {
    return gamecontent::ObjectAt(engine::Engine::Current().activeScene(), path);
}

bool Tap(const std::string& path) {
    return Find(path).GetComponent<engine::Button>()->Click();
}

TEST(MenuToMissionRun, FromAFreshStoreThroughTheMenuAndTheLoadingSceneIntoTheTrainingRun) {
    engine::Engine engine;
    ASSERT_TRUE(gamecontent::UseGameContent());
    PlayerPrefs::SetInt("rate", 1); // keeps the chance of the rate-us prompt out of the run

    // The boot scene hands over to the main menu after six seconds.
    SceneManager::LoadScene(0);
    ASSERT_TRUE(
        engine.RunUntil([] { return SceneManager::GetActiveScene().name == "MainMenu"; }, 7.0));
    engine.RunFor(0.5);
    const std::string menu = "Canvas/MainMenu";

    // New game, then the first level of the list.
    ASSERT_TRUE(Tap(menu + "/MainPanel/PlayButton"));
    EXPECT_EQ(PlayerPrefs::GetInt("playloadedGame", -1), 0);
    engine.RunFor(0.3);
    engine::Transform& items = Find(menu + "/LevelSelect/Items").transform();
    ASSERT_EQ(items.childCount(), 3);
    ASSERT_TRUE(items.GetChild(0).gameObject().GetComponent<engine::Button>()->Click());
    EXPECT_EQ(PlayerPrefs::GetString("sceneToLoad"), "Mission");
    EXPECT_EQ(PlayerPrefs::GetInt("slotLoaded_"), -1);
    engine.RunFor(0.3);

    // The second gun with its camouflage skin.
    const std::string guns = menu + "/GunSelection";
    ASSERT_TRUE(Tap(guns + "/RightButton"));
    ASSERT_TRUE(Tap(guns + "/Skins/Strip/ak47/Skin2"));
    engine.RunFor(1.0);
    EXPECT_EQ(GunSelection::Instance->gunNameText->text, "ak47");
    EXPECT_EQ(PlayerPrefs::GetInt("cs_ak47"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("csc_ak47"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("cs_m1911", -1), 0) << "the other guns keep their default";

    // Next, then play from the booster store.
    ASSERT_TRUE(Tap(guns + "/NextButton"));
    engine.RunFor(0.3);
    ASSERT_TRUE(Tap(menu + "/BoosterStore/PlayButton"));
    EXPECT_EQ(engine::FindObjectOfType<Fader>()->sceneToLoad, "LoadingScreen");
    EXPECT_EQ(PlayerPrefs::GetString("sceneToLoad"), "Mission") << "what the loading scene loads";

    // The loading scene takes over, consumes the key and brings up the mission.
    ASSERT_TRUE(engine.RunUntil(
        [] { return SceneManager::GetActiveScene().name == "LoadingScreen"; }, 2.0));
    ASSERT_TRUE(
        engine.RunUntil([] { return SceneManager::GetActiveScene().name == "Mission"; }, 10.0));
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("sceneToLoad"));
    engine.RunFor(0.5);
    ASSERT_TRUE(gamecontent::PassMissionIntro()); // then the gameplay comes alive
    engine.RunFor(0.5);

    // A fresh store: the training run, the chosen gun's skin kept, its material as chosen.
    ASSERT_NE(myGameManager::Instance.get(), nullptr);
    EXPECT_TRUE(Find("Training").activeSelf());
    EXPECT_FALSE(Find("MainMission").activeSelf());
    const std::vector<std::string> sent = analytics::Analytics::Instance().EventNames();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "tutorial_started"), sent.end());
    EXPECT_EQ(std::find(sent.begin(), sent.end(), "mission_started"), sent.end());
    EXPECT_EQ(PlayerPrefs::GetInt("cs_ak47"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("csc_ak47"), 2);
    EXPECT_EQ(engine::Resources::Load<engine::Material>("materials/gun_ak47")->mainTexture.get(),
              engine::Resources::Load<engine::Texture2D>("ui/menu/skin_ak47_2"));
    EXPECT_TRUE(engine.log().Errors().empty()) << menutest::Joined(engine.log().Errors());
}

} // namespace
