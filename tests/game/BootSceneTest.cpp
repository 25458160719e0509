// The boot scene file content/scenes/Boot.json, loaded as the game starts: build index 0 of the
// game's build list, every component type registered, headless.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "engine/storage/PlayerPrefs.h"
#include "kits/menu/ConfigStore.h"
#include "sdks/ads/AdNetwork.h"
#include "sdks/analytics/Analytics.h"
#include "game/services/AdsManager.h"
#include "tests/game/GameContent.h"

using engine::GameObject;
using engine::SceneManager;

// The scene loads twice in one engine: once as the start of the game and once as a restart from
// the running menu. The facade and the store found after the first load are kept and compared by
// identity at each later stage, so a service that was quietly rebuilt fails the test even if the
// new one works.
TEST(BootScene, StartsTheServicesKeepsThemAndOpensTheMainMenuSixSecondsLater) {
    engine::Engine engine;
    ASSERT_TRUE(gamecontent::UseGameContent());
    engine::PlayerPrefs::SetInt("rate", 1); // no rate-us prompt over the menu

    SceneManager::LoadScene(0);
    engine.Step();
    ASSERT_EQ(SceneManager::GetActiveScene(), (engine::SceneInfo{"Boot", 0}));
    engine::Ref<AdsManager> facade = AdsManager::Instance;
    engine::Ref<menukit::ConfigStore> store = menukit::ConfigStore::Instance;
    ASSERT_NE(facade, nullptr);
    ASSERT_NE(store, nullptr);
    // The six seconds count from the end of the frame that brought the scene up. The store and the
    // facade already exist by then.
    const double created = engine::Time::time();
    engine.Step();
    EXPECT_EQ(adnet::AdNetwork::Instance().appKey(), facade->AppKey);
    EXPECT_EQ(analytics::Analytics::Instance().EventNames(),
              std::vector<std::string>{analytics::kEventLogin});
    EXPECT_EQ(engine.log().Count("Enabling data collection."), 1u);
    ASSERT_NE(facade->AdLoader, nullptr);
    EXPECT_FALSE(facade->AdLoader->activeSelf()) << "the overlay template waits switched off";

    // The 10.0 is only the ceiling for the wait; the real delay is measured just below, where 5.95
    // to 6.05 seconds pass.
    ASSERT_TRUE(
        engine.RunUntil([] { return SceneManager::GetActiveScene().buildIndex == 1; }, 10.0));
    EXPECT_NEAR(engine::Time::time() - created, 6.0, 0.05);
    engine.Step();
    EXPECT_TRUE(adnet::AdNetwork::Instance().banner().visible) << "the top banner is up";
    EXPECT_EQ(AdsManager::Instance, facade) << "the facade lives on in the menu";
    EXPECT_EQ(menukit::ConfigStore::Instance, store);

    facade->ShowAdLoader();
    ASSERT_NE(facade->LoaderObj, nullptr);
    // The menu has replaced the boot scene by now, so this Canvas is the menu's: the surviving
    // facade must attach its overlay to the scene that is active at the call.
    EXPECT_EQ(facade->LoaderObj->transform().parent(), &GameObject::Find("Canvas")->transform());
    EXPECT_TRUE(facade->LoaderObj->activeInHierarchy());

    // The boot scene again (a restart through index 0): its copies go, the first ones stay.
    SceneManager::LoadScene(0);
    engine.Step();
    engine.Step();
    EXPECT_EQ(AdsManager::Instance, facade);
    EXPECT_EQ(menukit::ConfigStore::Instance, store);
    // Counted as well as compared, because a second copy could live on while Instance still points
    // at the first.
    EXPECT_EQ(engine::FindObjectsOfType<AdsManager>(true).size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<menukit::ConfigStore>(true).size(), 1u);
    EXPECT_TRUE(engine.log().Errors().empty());
}

// Each block has an engine of its own, destroyed before the next one is built. The second block
// expects no OPTN_Width, so nothing the first one stored may carry over.
TEST(BootScene, AppliesTheStoredGraphicsOptionsAsTheGameStarts) {
    using engine::QualitySettings;
    using engine::Screen;
    {
        // Options chosen in an earlier run, the resolution among them.
        engine::Engine engine;
        ASSERT_TRUE(gamecontent::UseGameContent());
        // The options must be in the store before the scene loads, since they are applied as it
        // starts.
        engine::PlayerPrefs::SetInt("OPTN_masterTextureLimit", 2);
        engine::PlayerPrefs::SetInt("OPTN_antiAliasing", 4);
        engine::PlayerPrefs::SetString("OPTN_Shadows", "HardOnly");
        engine::PlayerPrefs::SetInt("OPTN_VSync", 1);
        engine::PlayerPrefs::SetInt("OPTN_Width", 1024);
        engine::PlayerPrefs::SetInt("OPTN_Height", 768);
        // A windowed 1280 by 720 differs from the stored 1024 by 768 in size and mode, so the
        // checks below can pass only if the stored resolution was applied.
        Screen::SetResolution(1280, 720, false);
        SceneManager::LoadScene(0);
        engine.Step();
        EXPECT_EQ(QualitySettings::masterTextureLimit(), 2);
        EXPECT_EQ(QualitySettings::antiAliasing(), 4);
        EXPECT_EQ(QualitySettings::shadows(), engine::ShadowQuality::HardOnly);
        EXPECT_EQ(QualitySettings::vSyncCount(), 1);
        EXPECT_EQ(Screen::currentResolution(), (engine::Resolution{1024, 768, 60}));
        EXPECT_TRUE(Screen::fullScreen()) << "chosen resolutions are full screen";
    }
    {
        // A first run: the defaults, and the window as the platform opened it.
        engine::Engine engine;
        ASSERT_TRUE(gamecontent::UseGameContent());
        // Neither value is the default, so the 0 and All expected below must have been set by the
        // boot scene and cannot be leftovers.
        QualitySettings::SetAntiAliasing(8);
        QualitySettings::SetShadows(engine::ShadowQuality::Disable);
        // With no stored width or height the window must stay as it is here, 800 by 600 and not
        // full screen.
        Screen::SetResolution(800, 600, false);
        SceneManager::LoadScene(0);
        engine.Step();
        EXPECT_EQ(QualitySettings::antiAliasing(), 0);
        EXPECT_EQ(QualitySettings::shadows(), engine::ShadowQuality::All);
        EXPECT_EQ(Screen::width(), 800);
        EXPECT_EQ(Screen::height(), 600);
        EXPECT_FALSE(Screen::fullScreen());
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("OPTN_Width")) << "nothing is written";
    }
}
