// The level select of the main menu scene: the items it builds from the scene's level list, the
// taps on them, the panels it switches and the way into the loading scene.
#include "game/frontend/LevelSelectManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/frontend/LevelSelectItem.h"
#include "tests/game/frontend/MainMenuFixture.h"

using engine::PlayerPrefs;
using menutest::kMenu;
using menutest::kPopup;

namespace {

// Follows a player from the built level list to the loading scene. The tests start on a loaded
// menu, reach items by child index and panels by path, and press their buttons. Results are read
// from the stored preferences, the menu animator's state, the click count and the shown panels.
// The sceneToLoad key carries the chosen level through the gun panel and the store into the
// loading scene. A switch is visible in the animator state at once, while panel visibility is
// asked only after the engine has run for 0.3 s.
const std::string kItems = kMenu + "/LevelSelect/Items";

class LevelSelect : public menutest::MainMenuScene {
protected:
    // The rate key is stored before the load, since without it a random draw at the menu's start
    // may open the rating popup.
    void SetUp() override {
        MainMenuScene::SetUp();
        PlayerPrefs::SetInt("rate", 1);
        ASSERT_NO_FATAL_FAILURE(LoadMenu());
    }
    LevelSelectManager& Manager() { return At<LevelSelectManager>(kMenu); }
    std::string State() { return At<engine::Animator>(kMenu).GetCurrentAnimatorStateInfo(0).name; }
    // The i-th built item (the clones share one name, so not by path), and objects inside it.
    engine::GameObject& Item(int i) { return At(kItems).transform().GetChild(i).gameObject(); }
    // Throws on a wrong path, so the failure names the path and the item instead of coming from a
    // null dereference.
    static engine::GameObject& In(engine::GameObject& item, const char* path) {
        engine::Transform* t = item.transform().Find(path);
        if (!t) throw std::runtime_error(std::string("no ") + path + " in " + item.name);
        return t->gameObject();
    }
    // The path must lead to an object with a Text; the component is used without a check.
    static const std::string& TextIn(engine::GameObject& item, const char* path) {
        return In(item, path).GetComponent<engine::Text>()->text;
    }
    // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    void OpenLevels() {
        ASSERT_TRUE(Tap(menutest::kMainPanel + "/PlayButton"));
        engine.RunFor(0.3);
    }
};

// What each built item shows: number, title, sub-title (empty: hidden), lock, scene.
struct ShownLevel {
    const char* number;
    const char* title;
    const char* subTitle;
    bool locked;
    const char* scene;
};

TEST_F(LevelSelect, BuildsOneNumberedItemPerConfiguredLevel) {
    const ShownLevel levels[] = {
        {"1", "Training and Base Assault", "Enemy base", false, "Mission"},
        {"2", "Sky Dive", "Airborne insertion", false, "SkyDive"},
        {"3", "Night Raid", "", true, "NightRaid"},
    };
    // Fatal, because the loop below indexes children 0 to 2.
    ASSERT_EQ(At(kItems).transform().childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const ShownLevel& want = levels[i];
        engine::GameObject& item = Item(i);
        EXPECT_EQ(TextIn(item, "Number"), want.number);
        EXPECT_EQ(TextIn(item, "Title"), want.title);
        // An empty sub-title begins with its terminating zero, so level 3 expects an inactive
        // object and its text is not compared.
        EXPECT_EQ(In(item, "SubTitle").activeSelf(), *want.subTitle != '\0');
        if (*want.subTitle) {
            EXPECT_EQ(TextIn(item, "SubTitle"), want.subTitle);
        }
        EXPECT_EQ(In(item, "Lock").activeSelf(), want.locked);
        EXPECT_EQ(item.GetComponent<LevelSelectItem>()->levelToLoad, want.scene);
        EXPECT_NE(In(item, "Picture").GetComponent<engine::Image>()->sprite.get(), nullptr);
        EXPECT_EQ(item.transform().localScale(), (engine::Vector3{1.f, 1.f, 1.f}));
    }
    // The same object must be the selected one once the level list opens.
    EXPECT_EQ(Manager().firstItem.get(), &Item(0));
    EXPECT_FALSE(At("Canvas/Templates").activeSelf()) << "the template stays hidden";
    ExpectNoErrors();
}

TEST_F(LevelSelect, ALockedTapDoesNothingAnUnlockedOneChoosesTheLevelAndOpensTheGuns) {
    PlayerPrefs::SetInt("playloadedGame", 1); // an old loaded game
    ASSERT_NO_FATAL_FAILURE(OpenLevels());
    EXPECT_EQ(State(), "LevelSelect_on");
    EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), &Item(0));
    // With the key gone, finding it absent after the locked tap proves that the tap wrote nothing.
    PlayerPrefs::DeleteKey("playloadedGame"); // written again by each fresh start

    const int clicks = Clicks();
    // The button accepts the click even on the locked level, so the refusal has to show in the
    // untouched keys, state and click count.
    ASSERT_TRUE(Item(2).GetComponent<engine::Button>()->Click());
    EXPECT_FALSE(PlayerPrefs::HasKey("sceneToLoad"));
    EXPECT_FALSE(PlayerPrefs::HasKey("slotLoaded_"));
    EXPECT_FALSE(PlayerPrefs::HasKey("playloadedGame"));
    EXPECT_EQ(State(), "LevelSelect_on");
    EXPECT_EQ(Clicks(), clicks);

    ASSERT_TRUE(Item(0).GetComponent<engine::Button>()->Click());
    EXPECT_EQ(PlayerPrefs::GetString("sceneToLoad"), "Mission");
    EXPECT_EQ(PlayerPrefs::GetInt("slotLoaded_"), -1);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt("playloadedGame", -1), 0) << "no old slot applies";
    EXPECT_EQ(State(), "GunSelectionOpen");
    EXPECT_EQ(Clicks(), clicks + 1);
    engine.RunFor(0.3);
    EXPECT_TRUE(Shown(kMenu + "/GunSelection"));
    EXPECT_FALSE(Shown(kMenu + "/LevelSelect"));

    // Back to the list, a second choice overwrites the first.
    ASSERT_TRUE(Tap(kMenu + "/GunSelection/BackButton"));
    engine.RunFor(0.3);
    ASSERT_TRUE(Item(1).GetComponent<engine::Button>()->Click());
    EXPECT_EQ(PlayerPrefs::GetString("sceneToLoad"), "SkyDive");
    ExpectNoErrors();
}

TEST_F(LevelSelect, MoreMissionsOpenOnlyWithMissionsListed) {
    // No mission item exists yet, so this tap must lead to the one-button popup instead of the
    // panel.
    ASSERT_TRUE(Tap(menutest::kMainPanel + "/MoreMissionsButton"));
    engine.RunFor(0.3);
    EXPECT_FALSE(Shown(kMenu + "/MoreMissions"));
    ASSERT_TRUE(Shown(kPopup));
    EXPECT_EQ(TextAt(kPopup + "/Title"), "Sorry");
    EXPECT_EQ(TextAt(kPopup + "/Details"),
              "Unable to load more missions.\nPlease check your internet connection!");
    EXPECT_EQ(TextAt(kPopup + "/DenyButton/Label"), "Ok");
    EXPECT_FALSE(Shown(kPopup + "/AcceptButton"));
    ASSERT_TRUE(Tap(kPopup + "/DenyButton"));
    engine.RunFor(0.3);

    // A mission arrived from the feed.
    engine::GameObject::Create("Mission")->transform().SetParent(
        &At(kMenu + "/MoreMissions/MissionItems").transform(), false);
    // Counted after the popup's own clicks, so the difference below belongs to this opening alone.
    const int clicks = Clicks();
    Manager().moreMissionOpen();
    engine.RunFor(0.3);
    EXPECT_TRUE(Shown(kMenu + "/MoreMissions"));
    EXPECT_EQ(Clicks(), clicks + 1);
    ASSERT_TRUE(Tap(kMenu + "/MoreMissions/CloseButton"));
    engine.RunFor(0.3);
    EXPECT_FALSE(Shown(kMenu + "/MoreMissions"));
    ExpectNoErrors();
}

TEST_F(LevelSelect, OpenLoadingFadesIntoTheLoadingSceneAndClosesTheGunsASecondLater) {
    // An empty builder is enough: the test needs the scene to become active, not to contain
    // anything.
    engine::SceneManager::RegisterBuilder("LoadingScreen", [] {});
    ASSERT_NO_FATAL_FAILURE(OpenLevels());
    ASSERT_TRUE(Item(0).GetComponent<engine::Button>()->Click());
    ASSERT_TRUE(Tap(kMenu + "/GunSelection/NextButton"));
    EXPECT_EQ(State(), "StoreOpen");
    engine.RunFor(0.3);
    EXPECT_TRUE(Shown(kMenu + "/BoosterStore"));

    ASSERT_TRUE(Tap(kMenu + "/BoosterStore/PlayButton"));
    EXPECT_TRUE(Manager().IsInvoking(&LevelSelectManager::closeGunSelection));
    // The checks at 0.9 s and 1.1 s bracket the scene change, which must come about one second
    // after the tap and not at once.
    engine.RunFor(0.9);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "MainMenu");
    EXPECT_EQ(State(), "StoreOpen");
    engine.RunFor(0.2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "LoadingScreen");
    EXPECT_EQ(PlayerPrefs::GetString("sceneToLoad"), "Mission") << "for the loading scene";
    ExpectNoErrors();
}

} // namespace
