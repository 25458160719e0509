// The gameplay scene file content/scenes/Mission.json, loaded the way the game loads it: through
// the scene manager's build list (index 3, "Mission") with every component type of the game
// registered, and run headless.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registry.h"
#include "engine/sceneio/SceneFiles.h"
#include "engine/input/InputDevice.h"
#include "engine/input/KeyBindings.h"
#include "engine/math/Math.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kits/menu/ConfigStore.h"
#include "kits/menu/PopupDialog.h"
#include "kits/shooter/Inventory.h"
#include "kits/shooter/NpcAI.h"
#include "kits/shooter/NpcDamage.h"
#include "kits/shooter/Player.h"
#include "kits/shooter/WaypointGroup.h"
#include "kits/touch/OnScreenControls.h"
#include "game/GameComponents.h"
#include "game/hud/Fader.h"
#include "game/hud/StatusBar.h"
#include "game/mission/UIController.h"
#include "game/mission/myGameManager.h"
#include "tests/game/GameContent.h"

using engine::GameObject;

namespace {

constexpr int kMissionIndex = 3;

using gamecontent::Joined;

class MissionScene : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gamecontent::UseContentFolder())
            << "no content/scenes/Mission.json above " << std::filesystem::current_path();
        engine::SceneManager::SetBuildList({"Boot", "MainMenu", "LoadingScreen", "Mission"});
        gamecontent::RegisterSceneFile("Mission", loadError_);
    }

    // Loads the mission scene as a training run (practiceComplete 0) or as the main mission and
    // steps into its first frame.
    void LoadMission(int practiceComplete) {
        engine::PlayerPrefs::SetInt("PracticeComplete", practiceComplete);
        engine::SceneManager::LoadScene(kMissionIndex);
        engine.Step(); // the switch happens at the end of this frame
        ASSERT_TRUE(loadError_.empty()) << "the scene file did not load: " << loadError_;
        ASSERT_EQ(engine::SceneManager::GetActiveScene(),
                  (engine::SceneInfo{"Mission", kMissionIndex}))
            << "errors:" << Joined(engine.log().Errors());
        engine.Step(); // the scene's first frame: the intro plays
        ASSERT_TRUE(gamecontent::PassMissionIntro());
        engine.Step(); // the gameplay's first frame: Start of its behaviours
    }

    void ExpectNoErrors() {
        const std::vector<std::string> errors = engine.log().Errors();
        EXPECT_TRUE(errors.empty()) << "errors:" << Joined(errors);
    }

    // An object of the active scene by its path from a root, active or not.
    GameObject& At(const std::string& path) {
        return gamecontent::ObjectAt(engine.activeScene(), path);
    }
    template <class T> T& At(const std::string& path) {
        return gamecontent::ComponentAt<T>(engine.activeScene(), path);
    }
    const std::string& TextAt(const std::string& path) { return At<engine::Text>(path).text; }

    engine::Engine engine;
    std::string loadError_;
};

// One start of the scene: the stored training flag, and what the scene must show for it.
struct Start {
    const char* name;
    int practiceComplete;
    const char* startPoint;    // where the player stands
    const char* activeMission; // the mission objects switched on
    const char* idleMission;   // the mission objects switched off
    bool popupAfterOneSecond;  // the training run greets after 2 s, the main mission at once
    std::string instruction;   // the welcome popup's text
};

const Start kStarts[] = {
    {"TrainingRun", 0, "StartPoints/Training", "Training", "MainMission", false,
     "Hello Zavedo, you have been assigned the duty to infiltrate a secret military base. Very "
     "important data of nuclear weapons is hidden in this base. Your mission is steal that data "
     "and files, and kill all enemies that come in your way. \n            Good luck."},
    {"MainMission", 1, "StartPoints/Main", "MainMission", "Training", true,
     "Congrats, you have succesfully completed your training. Now its time to infiltrate the "
     "military base.\n                                  Good luck."},
};

void PrintTo(const Start& start, std::ostream* os) {
    *os << start.name;
}

class MissionSceneStart : public MissionScene, public ::testing::WithParamInterface<Start> {};

// The welcome popup is up with the given text, on the dialog box the manager names "Welcome".
void ExpectWelcome(const std::string& instruction) {
    menukit::PopupDialog* popup = menukit::PopupDialog::Instance.get();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsShown());
    EXPECT_EQ(popup->dialogBox->name, "Welcome");
    EXPECT_EQ(popup->headingText->text, "Welcome");
    EXPECT_EQ(popup->instructionText->text, instruction);
    EXPECT_EQ(popup->positiveButtonText->text, "Confirm");
    EXPECT_EQ(popup->negativeButtonText->text, " ok");
}

} // namespace

TEST_P(MissionSceneStart, StartsTheMissionShowsTheHudAndPausesThroughTheMenus) {
    const Start& start = GetParam();
    ASSERT_NO_FATAL_FAILURE(LoadMission(start.practiceComplete));

    engine.RunFor(1.0);
    ASSERT_NE(menukit::PopupDialog::Instance.get(), nullptr);
    EXPECT_EQ(menukit::PopupDialog::Instance->IsShown(), start.popupAfterOneSecond);
    engine.RunFor(4.0);
    ExpectNoErrors();
    ExpectWelcome(start.instruction);

    // The player stands on the floor at the mission's start point; only that mission's objects
    // are on.
    GameObject* player = GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    const engine::Vector3 at = player->transform().position();
    const engine::Vector3 expected = At(start.startPoint).transform().position();
    EXPECT_NEAR(at.x, expected.x, 1e-3f);
    EXPECT_NEAR(at.z, expected.z, 1e-3f);
    EXPECT_NEAR(at.y, expected.y, 0.05f);
    EXPECT_TRUE(At(start.activeMission).activeSelf());
    EXPECT_FALSE(At(start.idleMission).activeSelf());

    // The HUD: the mission's enemy total, no kills yet, and the pistol raised at the fresh start
    // ("playerWeapon" 0 is slot 1) with its magazine, reserve and the grenades.
    StatusBar* hud = StatusBar::instance.get();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(TextAt("HUD/Enemies/Total"), "8");
    EXPECT_EQ(TextAt("HUD/Enemies/Killed"), "0");
    EXPECT_EQ(hud->totalTask, 5);
    EXPECT_EQ(At<shooter::Inventory>("Player").currentSlot, 1);
    EXPECT_EQ(TextAt("HUD/Weapon/Magazine"), "12");
    EXPECT_EQ(TextAt("HUD/Weapon/MagazineSize"), "12");
    EXPECT_EQ(TextAt("HUD/Weapon/Reserve"), "48");
    EXPECT_EQ(TextAt("HUD/Weapon/Grenades"), "5");

    // The objective list: one row per objective, the training entries (20, 21) left out.
    myGameManager* manager = myGameManager::Instance.get();
    ASSERT_NE(manager, nullptr);
    // Nine stages of the chain and the security machines.
    ASSERT_EQ(manager->ref_Objectives.size(), 10u);
    for (size_t k = 0; k < 10; ++k) {
        engine::Transform& row = manager->ref_Objectives[k]->transform();
        EXPECT_EQ(&row.parent()->gameObject(), &At("HUD/ObjectiveScreen/List"));
        EXPECT_EQ(row.GetChild(0).gameObject().GetComponent<engine::Text>()->text,
                  "Objective : " + std::to_string(k + 1));
        EXPECT_EQ(row.GetChild(1).gameObject().GetComponent<engine::Text>()->text,
                  manager->objectives[k].description);
        EXPECT_EQ(row.GetChild(2).gameObject().GetComponent<engine::Text>()->text, "INCOMPLETE.");
    }

    // The HUD's pause button opens the pause menu: the game slows almost to a stop and only the
    // fade canvas, which holds the menus, stays up. Resume closes it again.
    ASSERT_TRUE(At<engine::Button>("HUD/PauseButton").Click());
    UIController& menus = At<UIController>("Fader/InGameMenus");
    EXPECT_EQ(menus.fader.get(), &At<Fader>("Fader"));
    EXPECT_TRUE(menus.isOpen);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0001f);
    EXPECT_FALSE(At("HUD").activeSelf());
    EXPECT_FALSE(At("Controls").activeSelf());
    EXPECT_FALSE(At("PopupDialog").activeSelf());
    EXPECT_TRUE(At("Fader").activeSelf());
    EXPECT_TRUE(At("Fader/InGameMenus/PauseMenu").activeInHierarchy());
    EXPECT_EQ(TextAt("Fader/InGameMenus/PauseMenu/SelectedItem"), "Resume");
    EXPECT_EQ(TextAt("Fader/InGameMenus/PauseMenu/SelectedItemInfo"), "Resumes the Game.");
    engine.RunFor(0.5); // the menus animate on real time
    EXPECT_TRUE(At("Fader/InGameMenus/PauseMenu").activeSelf());

    ASSERT_TRUE(At<engine::Button>("Fader/InGameMenus/PauseMenu/Buttons/Resume").Click());
    EXPECT_FALSE(menus.isOpen);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_TRUE(At("HUD").activeSelf());
    EXPECT_TRUE(At("Controls").activeSelf());
    EXPECT_TRUE(At("PopupDialog").activeSelf());
    engine.RunFor(0.5); // the closing animation hides the pause menu
    EXPECT_FALSE(At("Fader/InGameMenus/PauseMenu").activeSelf());
    ExpectNoErrors();
}

INSTANTIATE_TEST_SUITE_P(Starts, MissionSceneStart, ::testing::ValuesIn(kStarts),
                         [](const ::testing::TestParamInfo<Start>& param) {
                             return std::string(param.param.name);
                         });

// The end of the training run loads scene 3 again with the flag set: the reloaded scene is the
// main mission, with fresh single instances and the run's configuration store kept.
TEST_F(MissionScene, ReloadedAfterTrainingStartsTheMainMission) {
    ASSERT_NO_FATAL_FAILURE(LoadMission(0));
    engine.RunFor(3.0);
    const engine::Ref<menukit::ConfigStore> store = menukit::ConfigStore::Instance;
    const engine::Ref<myGameManager> trainingManager = myGameManager::Instance;
    ASSERT_NE(store.get(), nullptr);
    ASSERT_NE(trainingManager.get(), nullptr);

    ASSERT_NO_FATAL_FAILURE(LoadMission(1));
    engine.RunFor(1.0);
    ExpectNoErrors();
    ASSERT_NE(store.get(), nullptr);
    EXPECT_EQ(menukit::ConfigStore::Instance.get(), store.get());
    EXPECT_EQ(trainingManager.get(), nullptr); // gone with the training run's scene
    ASSERT_NE(myGameManager::Instance.get(), nullptr);
    ExpectWelcome(kStarts[1].instruction);
    const engine::Vector3 at = GameObject::FindWithTag("Player")->transform().position();
    EXPECT_NEAR(at.x, 0.f, 1e-3f);
    EXPECT_NEAR(at.z, -30.f, 1e-3f);
    EXPECT_TRUE(At("MainMission").activeSelf());
    size_t managers = 0;
    engine.activeScene().ForEachObject([&](GameObject& go) {
        if (go.GetComponent<myGameManager>()) ++managers;
    });
    EXPECT_EQ(managers, 1u);
}

// Completing the first objective wakes the balcony's enemy area: its spawn point makes a soldier
// from the prefab on its patrol route, the banner types the completion message and closes, and
// the objective list shows the objective as completed.
TEST_F(MissionScene, FirstObjectiveWakesTheEnemyAreaAndTheBannerReportsIt) {
    ASSERT_NO_FATAL_FAILURE(LoadMission(1));
    engine.RunFor(1.0);
    ASSERT_NE(myGameManager::Instance.get(), nullptr);
    myGameManager::Instance->CompleteObjective(1);

    const std::string message = "Congratulation Soldier! \nYour Objective 1 is completed.";
    engine::Text& banner = At<engine::Text>("HUD/ObjectiveBanner/Message");
    EXPECT_TRUE(At("HUD/ObjectiveBanner").activeSelf());
    ASSERT_TRUE(engine.RunUntil([&] { return banner.text == message; }, 5.0)) << banner.text;
    ASSERT_TRUE(engine.RunUntil([&] { return !At("HUD/ObjectiveBanner").activeSelf(); }, 2.0));
    EXPECT_EQ(banner.text, "");

    GameObject* soldier = GameObject::Find("Soldier(Clone)");
    ASSERT_NE(soldier, nullptr);
    EXPECT_EQ(soldier->transform().parent(), nullptr);
    const engine::Vector3 spawnedAt = soldier->transform().position();
    EXPECT_NEAR(spawnedAt.x, -4.f, 1e-3f);
    EXPECT_NEAR(spawnedAt.z, 20.f, 1e-3f);
    GameObject& body = soldier->transform().GetChild(0).gameObject();
    auto* ai = body.GetComponent<shooter::NpcAI>();
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->waypointGroup.get(),
              At("MainMission/EnemyArea/Patrol").GetComponent<shooter::WaypointGroup>());
    EXPECT_TRUE(ai->walkOnPatrol);
    EXPECT_TRUE(ai->enabled);
    EXPECT_EQ(ai->state, shooter::NpcState::Patrol);
    EXPECT_FLOAT_EQ(body.GetComponent<shooter::NpcDamage>()->hitPoints, 100.f);

    ASSERT_TRUE(At<engine::Button>("HUD/ObjectivesButton").Click());
    EXPECT_TRUE(At("HUD/ObjectiveScreen").activeSelf());
    EXPECT_EQ(myGameManager::Instance->ref_Objectives.at(0)
                  ->transform()
                  .GetChild(2)
                  .gameObject()
                  .GetComponent<engine::Text>()
                  ->text,
              "COMPLETED.");
    ASSERT_TRUE(At<engine::Button>("HUD/ObjectiveScreen/Close").Click());
    EXPECT_FALSE(At("HUD/ObjectiveScreen").activeSelf());
    ExpectNoErrors();
}

// The scene's animation assets play the states the code drives, as the menus' and the fade's
// builders define them.
TEST_F(MissionScene, AnimationAssetsMatchTheBuildersOfTheMenusAndTheFade) {
    struct Pair {
        const char* path;
        std::unique_ptr<engine::AnimatorController> built;
    };
    Pair pairs[] = {{"anim/InGameMenus", MakeInGameMenuAnimatorController()},
                    {"anim/Fader", MakeFaderAnimatorController()}};
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.path);
        auto* file = engine::Resources::Load<engine::AnimatorController>(pair.path);
        ASSERT_NE(file, nullptr);
        EXPECT_TRUE(file->Validate().empty());
        EXPECT_EQ(file->defaultState, pair.built->defaultState);
        ASSERT_EQ(file->states.size(), pair.built->states.size());
        for (size_t i = 0; i < file->states.size(); ++i) {
            const engine::AnimatorState& a = file->states[i];
            const engine::AnimatorState& b = pair.built->states[i];
            SCOPED_TRACE(b.name);
            EXPECT_EQ(a.name, b.name);
            EXPECT_FLOAT_EQ(a.length, b.length);
            EXPECT_EQ(a.loop, b.loop);
            ASSERT_EQ(a.actions.size(), b.actions.size());
            for (size_t k = 0; k < a.actions.size(); ++k) {
                EXPECT_EQ(a.actions[k].type, b.actions[k].type);
                EXPECT_EQ(a.actions[k].path, b.actions[k].path);
                EXPECT_FLOAT_EQ(a.actions[k].time, b.actions[k].time);
                EXPECT_FLOAT_EQ(a.actions[k].duration, b.actions[k].duration);
                EXPECT_EQ(a.actions[k].from, b.actions[k].from);
                EXPECT_EQ(a.actions[k].to, b.actions[k].to);
            }
        }
    }
    ExpectNoErrors();
}

// The HUD's on-screen controls drive the player beside the keyboard: the stick walks him, a drag
// on the right half of the screen turns him. With the player's option off they are neither shown
// nor felt, and the keyboard still plays.
TEST_F(MissionScene, OnScreenControlsWalkAndTurnThePlayerUntilTheOptionHidesThem) {
    ASSERT_NO_FATAL_FAILURE(LoadMission(1));
    engine.RunFor(1.0);
    GameObject* player = GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    engine::Vector3 corners[4];
    At("Controls/Joystick").GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    const engine::Vector2 stick{(corners[0].x + corners[2].x) / 2.f,
                                (corners[0].y + corners[2].y) / 2.f};
    // Walks with the stick pushed up (or the key held) for half a second; returns how far.
    auto walk = [&](bool keyboard) {
        const engine::Vector3 from = player->transform().position();
        if (keyboard) {
            engine::InputDevice::PressKey(engine::KeyCode::W);
        } else {
            engine::InputDevice::BeginTouch(1, stick);
            engine.Step();
            engine::InputDevice::MoveTouch(1, stick + engine::Vector2(0.f, 100.f));
        }
        engine.RunFor(0.5);
        engine::InputDevice::ReleaseAll();
        engine.RunFor(0.2);
        const engine::Vector3 d = player->transform().position() - from;
        return std::sqrt(d.x * d.x + d.z * d.z);
    };
    // Drags a finger 300 pixels right on the look pad; returns the change of heading.
    auto turn = [&] {
        const float from = player->transform().eulerAngles().y;
        engine::InputDevice::BeginTouch(2, {900.f, 400.f});
        engine.Step();
        for (int i = 1; i <= 30; ++i) {
            engine::InputDevice::MoveTouch(2, {900.f + 10.f * float(i), 400.f});
            engine.Step();
        }
        engine::InputDevice::EndTouch(2);
        engine.Step();
        return std::abs(engine::DeltaAngle(from, player->transform().eulerAngles().y));
    };

    EXPECT_TRUE(At<touchkit::OnScreenControls>("Controls").shown());
    EXPECT_GT(walk(false), 1.f);
    EXPECT_GT(turn(), 5.f);

    engine::KeyBindings::SetTouchControls(false);
    engine.Step();
    EXPECT_FALSE(At<touchkit::OnScreenControls>("Controls").shown());
    EXPECT_FALSE(At<engine::Image>("Controls/Joystick").isShown());
    EXPECT_TRUE(At("Controls/Joystick").activeSelf());
    EXPECT_LT(walk(false), 0.01f);
    EXPECT_LT(turn(), 0.01f);
    EXPECT_GT(walk(true), 1.f);
    ExpectNoErrors();
}

// The pause menu and the results page with keys and a gamepad's buttons: Escape (the pad's Start
// presses it) pauses as the HUD's pause button does, the arrows move through the menu, A presses,
// B and Escape resume; on the results page the arrows and Enter choose.
TEST_F(MissionScene, EscapePausesTheArrowsAndAChooseAndBResumes) {
    ASSERT_NO_FATAL_FAILURE(LoadMission(1));
    engine.RunFor(1.0);
    auto press = [&](engine::KeyCode key) {
        engine::InputDevice::TapKey(key);
        engine.RunFrames(2);
        engine.RunFor(0.3); // the menus animate on real time
    };
    auto selected = [&] {
        engine::GameObject* go = engine::EventSystem::current()->currentSelectedGameObject();
        return go ? go->name : std::string();
    };
    UIController& menus = At<UIController>("Fader/InGameMenus");
    const std::string pause = "Fader/InGameMenus/PauseMenu";

    press(engine::KeyCode::Escape);
    ASSERT_TRUE(menus.isOpen);
    EXPECT_TRUE(At(pause).activeInHierarchy());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0001f);
    press(engine::KeyCode::DownArrow);
    EXPECT_EQ(selected(), "Resume");
    press(engine::KeyCode::DownArrow);
    EXPECT_EQ(selected(), "Options");
    press(engine::KeyCode::JoystickButton0); // A
    EXPECT_TRUE(At(pause + "/Options").activeSelf());
    EXPECT_EQ(TextAt(pause + "/SelectedItem"), "Options");
    // The options beside the menu hold the look and touch settings.
    press(engine::KeyCode::RightArrow);
    EXPECT_EQ(selected(), "InvertMouseLook");
    press(engine::KeyCode::JoystickButton0);
    EXPECT_TRUE(engine::KeyBindings::invertLook(engine::LookDevice::Mouse));
    press(engine::KeyCode::UpArrow);
    EXPECT_EQ(selected(), "MouseLook");
    press(engine::KeyCode::LeftArrow);
    EXPECT_NEAR(engine::KeyBindings::lookSensitivity(engine::LookDevice::Mouse), 0.51f, 1e-4f);
    press(engine::KeyCode::JoystickButton1); // B
    EXPECT_FALSE(menus.isOpen);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_TRUE(At("HUD").activeSelf());

    // Escape once pauses, once more resumes: one press never does both.
    press(engine::KeyCode::Escape);
    EXPECT_TRUE(menus.isOpen);
    press(engine::KeyCode::Escape);
    EXPECT_FALSE(menus.isOpen);
    // B in play is the pick-up button, not a pause.
    press(engine::KeyCode::JoystickButton1);
    EXPECT_FALSE(menus.isOpen);

    // The results page: the first move picks its left-most button, Enter presses the chosen one.
    std::string menuError;
    gamecontent::RegisterSceneFile("MainMenu", menuError);
    menus.openGameOver();
    engine.RunFrames(2);
    press(engine::KeyCode::RightArrow);
    EXPECT_EQ(selected(), "Restart");
    press(engine::KeyCode::RightArrow);
    EXPECT_EQ(selected(), "Main Menu");
    press(engine::KeyCode::Escape); // the results page has no way back
    EXPECT_TRUE(At("Fader/InGameMenus/GameOverPanel").activeInHierarchy());
    engine::InputDevice::TapKey(engine::KeyCode::Return);
    engine.RunFrames(3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "MainMenu") << menuError;
}
