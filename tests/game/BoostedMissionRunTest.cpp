// One scripted run from a fresh store on the game's own scene files, through every reward the
// player can earn before a mission: the boot scene, the main menu six seconds later, a booster
// pack unlocked with three rewarded videos, the first level started through the loading scene,
// the intro video watched to its end, double health taken with another video, and the mission's
// player starting with the pack's health and ammunition and the double health on top.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "kits/menu/ConfigStore.h"
#include "kits/shooter/Inventory.h"
#include "kits/shooter/Player.h"
#include "sdks/ads/AdNetwork.h"
#include "game/hud/GameStartScene.h"
#include "game/services/AdsManager.h"
#include "tests/game/GameContent.h"

using engine::GameObject;
using engine::PlayerPrefs;
using engine::SceneManager;

namespace {

class BoostedMissionRun : public ::testing::Test {
protected:
    GameObject& Find(const std::string& path) {
        return gamecontent::ObjectAt(engine.activeScene(), path);
    }
    bool Tap(const std::string& path) { return Find(path).GetComponent<engine::Button>()->Click(); }
    const std::string& Label(const std::string& path) {
        return Find(path).GetComponent<engine::Text>()->text;
    }
    // Plays the rewarded video the last tap asked for, to its end.
    void WatchAd() {
        auto& net = adnet::AdNetwork::Instance();
        ASSERT_TRUE(engine.RunUntil([&net] { return net.isRewardedVideoShowing(); }, 1.0));
        ASSERT_TRUE(engine.RunUntil([&net] { return !net.isRewardedVideoShowing(); }, 10.0));
        engine.Step();
    }

    engine::Engine engine;
};

TEST_F(BoostedMissionRun, BoosterAndDoubleHealthReachTheMissionsPlayer) {
    ASSERT_TRUE(gamecontent::UseGameContent());
    PlayerPrefs::SetInt("rate", 1); // keeps the chance of the rate-us prompt out of the run

    // The boot scene: the facade, then the main menu six seconds after it was created.
    SceneManager::LoadScene(0);
    engine.Step();
    ASSERT_NE(AdsManager::Instance, nullptr);
    const double booted = engine::Time::time();
    ASSERT_TRUE(
        engine.RunUntil([] { return SceneManager::GetActiveScene().name == "MainMenu"; }, 7.0));
    EXPECT_NEAR(engine::Time::time() - booted, 6.0, 0.05);
    engine.RunFor(2.5); // the booster store is built

    // New game, the first level, the gun selection's Next: the booster store.
    const std::string menu = "Canvas/MainMenu";
    ASSERT_TRUE(Tap(menu + "/MainPanel/PlayButton"));
    engine.RunFor(0.3);
    engine::Transform& levels = Find(menu + "/LevelSelect/Items").transform();
    ASSERT_TRUE(levels.GetChild(0).gameObject().GetComponent<engine::Button>()->Click());
    engine.RunFor(0.3);
    ASSERT_TRUE(Tap(menu + "/GunSelection/NextButton"));
    engine.RunFor(0.3);

    // The second pack asks for three videos: watch them, confirming each.
    engine::Transform& packs = Find(menu + "/BoosterStore/Packs").transform();
    ASSERT_EQ(packs.childCount(), 3);
    engine::GameObject& entry = packs.GetChild(1).gameObject();
    auto* watch = entry.transform().Find("WatchAd")->gameObject().GetComponent<engine::Button>();
    const std::string popup = menu + "/Popup/Box";
    for (int left = 2; left >= 0; --left) {
        ASSERT_TRUE(watch->Click());
        ASSERT_EQ(Label(popup + "/Title"), "Confirmation");
        ASSERT_TRUE(Tap(popup + "/AcceptButton"));
        ASSERT_NO_FATAL_FAILURE(WatchAd());
        EXPECT_EQ(entry.transform()
                      .Find("WatchAd/Label")
                      ->gameObject()
                      .GetComponent<engine::Text>()
                      ->text,
                  "Watch Ad :" + std::to_string(left));
    }
    EXPECT_FALSE(watch->interactable);
    ASSERT_NE(menukit::ConfigStore::Instance, nullptr);
    ASSERT_TRUE(menukit::ConfigStore::Instance->isBoosterActive);
    EXPECT_EQ(menukit::ConfigStore::Instance->activeBooster->sku, "assault_pack");
    EXPECT_EQ(PlayerPrefs::GetInt("BVassault_pack"), 3);

    // Play: the loading scene brings up the mission, which opens on its intro.
    ASSERT_TRUE(Tap(menu + "/BoosterStore/PlayButton"));
    ASSERT_TRUE(
        engine.RunUntil([] { return SceneManager::GetActiveScene().name == "Mission"; }, 10.0));
    engine.Step();
    ASSERT_NE(engine::FindObjectOfType<GameStartScene>(), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr) << "asleep behind the intro";
    EXPECT_FALSE(Find("MissionIntro/Skip").activeSelf()) << "never seen before";

    // The video to its end, then the double-health offer taken with a video, then the map.
    ASSERT_TRUE(
        engine.RunUntil([&] { return Find("MissionIntro/DoublePower").activeSelf(); }, 9.0));
    EXPECT_EQ(PlayerPrefs::GetInt("ww"), 1);
    ASSERT_TRUE(Tap("MissionIntro/DoublePower/Accept"));
    ASSERT_NO_FATAL_FAILURE(WatchAd());
    EXPECT_EQ(PlayerPrefs::GetInt("doubleHealth"), 1);
    ASSERT_TRUE(Find("MissionIntro/Map").activeInHierarchy());
    ASSERT_TRUE(Tap("MissionIntro/Map/Close"));
    engine.Step();

    // The mission starts: 100 hit points, +50 from the pack and +30 for double health; the
    // pack's ammunition on the pistol and the assault rifle the player carries.
    auto* player = engine::FindObjectOfType<shooter::Player>();
    ASSERT_NE(player, nullptr);
    EXPECT_FLOAT_EQ(player->hitPoints, 180.f);
    EXPECT_FLOAT_EQ(player->maxHitPoints, 100.f);
    EXPECT_EQ(PlayerPrefs::GetInt("doubleHealth"), 0) << "spent by this start";
    const auto* inventory = player->GetComponent<shooter::Inventory>();
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(inventory->weapons.at(size_t(inventory->FindWeapon("m1911"))).ammunition, 48 + 24);
    EXPECT_EQ(inventory->weapons.at(size_t(inventory->FindWeapon("ak47"))).ammunition, 120 + 90);
    engine.RunFor(1.1);
    EXPECT_EQ(GameObject::Find("MissionIntro"), nullptr) << "the intro is gone";
    EXPECT_EQ(engine.log().Count("Reward not given"), 0u);
    EXPECT_TRUE(engine.log().Errors().empty());
}

} // namespace
