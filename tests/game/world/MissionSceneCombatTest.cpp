// The combat world as content/scenes/Mission.json places it, played by the player's own walking
// and shooting: the training run through both target ranges and the practice enemies, and the
// warehouse camera, the zones and the escaping vehicles of the main mission.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "kits/menu/PopupDialog.h"
#include "kits/shooter/NpcDamage.h"
#include "kits/shooter/PlayerInput.h"
#include "game/hud/StatusBar.h"
#include "game/kit/GamePlayer.h"
#include "game/mission/CheckPoint.h"
#include "game/mission/CheckPointController.h"
#include "game/mission/UIController.h"
#include "game/mission/myGameManager.h"
#include "game/world/CameraController.h"
#include "game/world/Target.h"
#include "tests/game/GameContent.h"
#include "tests/game/PlayerDriver.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class MissionSceneCombat : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gamecontent::UseGameContent()); }

    void Load(int practiceComplete) {
        engine::PlayerPrefs::SetInt("PracticeComplete", practiceComplete);
        engine::SceneManager::LoadScene(3);
        engine.Step();
        engine.Step(); // the intro plays in front of the gameplay
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "Mission");
        ASSERT_TRUE(gamecontent::PassMissionIntro());
        engine.Step(); // the gameplay's first frame
        auto* player = engine::FindObjectOfType<GamePlayer>();
        ASSERT_NE(player, nullptr);
        player->input->readDevice = false; // the test is the player's hands
        driver = {&engine, player};
    }

    GameObject& At(const std::string& path) {
        return gamecontent::ObjectAt(engine.activeScene(), path);
    }
    Vector3 CheckpointAt(int k) {
        return CheckPointController::instance->checkPtArr.at(size_t(k))->transform().position();
    }
    menukit::PopupDialog& Popup() { return *menukit::PopupDialog::Instance; }
    bool PopupShown() { return menukit::PopupDialog::Instance && Popup().IsShown(); }
    void Confirm() { ASSERT_TRUE(Popup().positiveButton->Click()); }
    bool Shown(int k) {
        return CheckPointController::instance->currCheckpoint.get() ==
               &CheckPointController::instance->checkPtArr.at(size_t(k))->transform();
    }
    // A soldier's body: the shots go to the middle of its capsule.
    Vector3 BodyOf(const std::string& path) {
        return At(path + "/Body").transform().position() + Vector3{0.f, 0.9f, 0.f};
    }
    void ExpectNoErrors() {
        const auto errors = engine.log().Errors();
        EXPECT_TRUE(errors.empty()) << errors.front();
    }

    engine::Engine engine;
    gametest::PlayerDriver driver;
};

TEST_F(MissionSceneCombat, TrainingRunThroughBothRangesAndThePracticeEnemies) {
    ASSERT_NO_FATAL_FAILURE(Load(0));
    for (const char* greeting : {"Welcome", "check"}) {
        ASSERT_TRUE(engine.RunUntil([&] { return PopupShown(); }, 3.0)) << greeting;
        EXPECT_EQ(Popup().dialogBox->name, greeting);
        Confirm();
    }
    ASSERT_TRUE(driver.Draw(1)); // the pistol

    ASSERT_TRUE(driver.WalkTo(CheckpointAt(0)));
    ASSERT_TRUE(PopupShown());
    Confirm();
    EXPECT_FALSE(At("Controls/Joystick").activeSelf());
    for (int k = 1; k <= 3; ++k) {
        GameObject& target = At("CheckPoints/CheckPoint0/Target" + std::to_string(k));
        ASSERT_TRUE(driver.ShootAt(target.transform().position() + Vector3{0.f, 1.f, 0.f}));
        EXPECT_TRUE(target.GetComponent<Target>()->isHit) << k;
    }
    ASSERT_TRUE(engine.RunUntil([&] { return Shown(1); }, 1.5));
    EXPECT_TRUE(At("Controls/Joystick").activeSelf());

    // The guide arrow in front of the view points at the shown checkpoint wherever he goes,
    // until he reaches it.
    engine::Transform& arrow = At("Player/Main Camera/GuideArrow").transform();
    auto arrowError = [&] {
        return engine::Angle(arrow.forward(), CheckpointAt(1) - arrow.position());
    };
    engine.Step();
    EXPECT_TRUE(arrow.gameObject().activeInHierarchy());
    EXPECT_LT(arrowError(), 0.5f);
    const Vector3 from = driver.player->transform().position();
    ASSERT_TRUE(driver.WalkTo(from + (CheckpointAt(1) - from) * 0.5f + Vector3{0.f, 0.f, 2.f}));
    EXPECT_LT(arrowError(), 0.5f);
    ASSERT_TRUE(driver.WalkTo(CheckpointAt(1)));
    EXPECT_FALSE(arrow.gameObject().activeInHierarchy());
    Confirm();
    for (int k = 1; k <= 2; ++k) {
        GameObject& target = At("CheckPoints/CheckPoint1/TargetMoving" + std::to_string(k));
        ASSERT_TRUE(driver.ShootAt(target.transform().position() + Vector3{0.f, 1.f, 0.f}));
        EXPECT_TRUE(target.GetComponent<Target>()->isHit) << k;
    }
    ASSERT_TRUE(engine.RunUntil([&] { return Shown(2); }, 1.5));
    EXPECT_FALSE(At("CheckPoints/CheckPoint1").activeSelf()); // the ranges go with their drills
    EXPECT_FALSE(At("CheckPoints/CheckPoint0").activeSelf());

    ASSERT_TRUE(driver.WalkTo(CheckpointAt(2)));
    Confirm();
    for (int k = 1; k <= 2; ++k) {
        const std::string path = "Training/TrainingRanges/Bridge/Practice" + std::to_string(k);
        auto* damage = At(path + "/Body").GetComponent<shooter::NpcDamage>();
        for (int shot = 0; shot < 8 && !damage->isDead; ++shot)
            ASSERT_TRUE(driver.ShootAt(BodyOf(path)));
        EXPECT_TRUE(damage->isDead) << path;
    }
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(Popup().headingText->text, "Training Complete");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("PracticeComplete", 0), 1);
    EXPECT_EQ(StatusBar::instance->killedEnemy, 2);
    ExpectNoErrors();
}

TEST_F(MissionSceneCombat, WarehouseCameraAlertsOnEntryAndTwoShotsBringItDownForTheSave) {
    ASSERT_NO_FATAL_FAILURE(Load(1));
    Confirm(); // the welcome
    ASSERT_TRUE(driver.Draw(1));
    auto& camera = *At("MainMission/SecurityCamera").GetComponent<CameraController>();
    GameObject& haloRed = At("MainMission/SecurityCamera/HaloRed");
    EXPECT_FALSE(haloRed.activeSelf());

    ASSERT_TRUE(driver.WalkTo(At("MainMission/SecurityCamera/Detector").transform().position()));
    EXPECT_TRUE(haloRed.activeSelf());
    for (int shot = 0; shot < 2; ++shot)
        ASSERT_TRUE(driver.ShootAt(camera.transform().position()));
    EXPECT_TRUE(camera.isDestroyed);
    EXPECT_FALSE(haloRed.activeSelf());
    EXPECT_TRUE(At("MainMission/SecurityCamera/Wreck").activeSelf());
    bool recorded = false;
    for (const ObjectData& record : myGameManager::Instance->objData)
        if (record.key == "camera_1") recorded = record.destroy;
    EXPECT_TRUE(recorded);
    ExpectNoErrors();
}

TEST_F(MissionSceneCombat, BalconyZoneLightsTheBalconyTheLedgeArmsItsClimbAndTheRotorSpins) {
    ASSERT_NO_FATAL_FAILURE(Load(1));
    Confirm(); // the welcome
    GameObject& lights = At("CheckPoints/Stages/BalconyLights");
    auto* climb = At("CheckPoints/Stages/LedgeClimb").GetComponent<engine::BoxCollider>();
    engine::Transform& rotor = At("CheckPoints/Stages/EscapeHeliStatic/Rotor").transform();
    EXPECT_FALSE(lights.activeSelf());
    EXPECT_FALSE(climb->enabled);

    const engine::Quaternion before = rotor.rotation();
    engine.Step();
    EXPECT_NEAR(engine::Angle(before, rotor.rotation()), 12.f, 0.01f); // 12 degrees a frame

    ASSERT_TRUE(driver.WalkTo(At("CheckPoints/Stages/BalconyZone").transform().position() +
                              Vector3{-3.f, 0.f, 0.f}));
    EXPECT_TRUE(lights.activeSelf());
    ASSERT_TRUE(driver.WalkTo(At("CheckPoints/Stages/LedgeArm").transform().position(), 0.8f));
    EXPECT_TRUE(climb->enabled);
    ASSERT_TRUE(driver.WalkTo(At("CheckPoints/Stages/LedgeArm").transform().position() +
                              Vector3{10.f, 0.f, 0.f}));
    EXPECT_FALSE(lights.activeSelf());
    EXPECT_TRUE(climb->enabled); // armed for good
    ExpectNoErrors();
}

// The convoy jeep and the enemy helicopter run for the scene's escape volumes once their
// checkpoints send the player after them; left alone, either one fails the mission.
TEST_F(MissionSceneCombat, VehiclesLeftAloneEscapeThroughTheirVolumesAndFailTheMission) {
    struct Case {
        int checkpoint;
        std::vector<int> way; // checkpoints walked past on the way
        const char* vehicle;
        const char* instruction;
    };
    const Case cases[] = {
        {8, {}, "CheckPoints/Stages/Jeep", "Military commander has escaped in his jeep."},
        {10,
         {8, 9},
         "CheckPoints/Stages/NormalHeli",
         "Enemy officials have escaped in helicopter and took all important information about "
         "the nuclear attacks."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.vehicle);
        engine::Time::SetTimeScale(1.f); // the last case ended on the paused results
        ASSERT_NO_FATAL_FAILURE(Load(1));
        Confirm(); // the welcome
        // The base's soldiers shoot at a player who only watches: he outlasts them here.
        driver.player->hitPoints = 1e6f;
        CheckPointController::instance->showNext(k.checkpoint, false);
        for (int past : k.way)
            ASSERT_TRUE(driver.WalkTo(CheckpointAt(past), 1.5f)) << past;
        ASSERT_TRUE(driver.WalkTo(CheckpointAt(k.checkpoint)));
        ASSERT_TRUE(PopupShown());
        Confirm();
        GameObject& vehicle = At(k.vehicle);
        ASSERT_TRUE(vehicle.activeSelf());
        const Vector3 start = vehicle.transform().position();
        // Time enough to catch it: still on its way 20 s later.
        engine.RunFor(20.0);
        EXPECT_GT(engine::Distance(vehicle.transform().position(), start), 5.f);
        EXPECT_FALSE(PopupShown());
        ASSERT_TRUE(engine.RunUntil([&] { return PopupShown(); }, 60.0));
        EXPECT_EQ(Popup().headingText->text, "Mission Failed");
        EXPECT_EQ(Popup().instructionText->text, k.instruction);
        Confirm();
        EXPECT_TRUE(StatusBar::instance->GameFailed); // the results show the failure page
        ASSERT_TRUE(UIController::instance);
        EXPECT_TRUE(UIController::instance->isOpen);
        EXPECT_TRUE(UIController::instance->GetComponent<engine::Animator>()
                        ->GetCurrentAnimatorStateInfo(0)
                        .IsName("GameOverOpen"));
        ExpectNoErrors();
    }
}

// Shot down on its climb, the helicopter's wreck falls to the ground where it was hit and the
// chain moves on to checkpoint 11.
TEST_F(MissionSceneCombat, HelicopterShotDownOnItsClimbLeavesItsWreckOnTheGround) {
    ASSERT_NO_FATAL_FAILURE(Load(1));
    Confirm();                       // the welcome
    driver.player->hitPoints = 1e6f; // as above: the soldiers are not what is watched here
    ASSERT_TRUE(driver.Draw(1));
    CheckPointController::instance->showNext(10, false);
    for (int past : {8, 9})
        ASSERT_TRUE(driver.WalkTo(CheckpointAt(past), 1.5f)) << past;
    ASSERT_TRUE(driver.WalkTo(CheckpointAt(10)));
    Confirm();
    const engine::Ref<GameObject> heli(&At("CheckPoints/Stages/NormalHeli"));
    engine.RunFor(15.0);
    const Vector3 hit = heli->transform().position();
    ASSERT_GT(hit.y, 8.f); // well up in the air
    for (int shot = 0; shot < 12 && heli; ++shot)
        ASSERT_TRUE(driver.ShootAt(heli->transform().position() + Vector3{0.f, 1.5f, 0.f}));
    ASSERT_FALSE(heli);
    EXPECT_TRUE(Shown(11));
    engine.RunFor(5.0);
    GameObject* wreck = nullptr;
    for (GameObject* root : engine.activeScene().GetRootGameObjects())
        if (root->name.rfind("NormalHeliWreck", 0) == 0 && root->activeSelf()) wreck = root;
    ASSERT_NE(wreck, nullptr);
    const Vector3 rest = wreck->transform().position();
    EXPECT_NEAR(rest.x, hit.x, 1.f);
    EXPECT_NEAR(rest.z, hit.z, 1.f);
    EXPECT_LT(rest.y, 0.5f); // down on the ground, not hanging where it blew up
    EXPECT_GT(rest.y, -0.5f);
    EXPECT_FALSE(PopupShown()); // no escape once it is down
    ExpectNoErrors();
}

} // namespace
