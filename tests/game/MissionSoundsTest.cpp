// What the mission scene content/scenes/Mission.json makes heard, read from the null audio
// backend: the guns of the player and of the soldiers, the security camera's alarm, the hacked
// machine's beeping and its door, the objective chime and the helicopters' rotors.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioWorld.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/InputDevice.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "kits/menu/PopupDialog.h"
#include "kits/shooter/NpcAttack.h"
#include "kits/shooter/PlayerInput.h"
#include "game/kit/GamePlayer.h"
#include "game/mission/CheckPoint.h"
#include "game/mission/CheckPointController.h"
#include "game/mission/ObjectiveMachine.h"
#include "game/world/CameraController.h"
#include "tests/game/GameContent.h"
#include "tests/game/PlayerDriver.h"

namespace {

using engine::GameObject;
using engine::NullAudioBackend;
using engine::Vector3;

class MissionSounds : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gamecontent::UseGameContent()); }

    // The main mission with the sound setting `gameSound`, past its intro and welcome.
    void Load(int gameSound = 1) {
        engine::PlayerPrefs::SetInt("default", 1); // no first-run defaults over the setting
        engine::PlayerPrefs::SetInt("gameSound", gameSound);
        engine::PlayerPrefs::SetInt("PracticeComplete", 1);
        engine::SceneManager::LoadScene(3);
        engine.Step();
        engine.Step();
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "Mission")
            << gamecontent::Joined(engine.log().Errors());
        ASSERT_TRUE(gamecontent::PassMissionIntro());
        engine.Step();
        auto* player = engine::FindObjectOfType<GamePlayer>();
        ASSERT_NE(player, nullptr);
        player->input->readDevice = false;
        player->hitPoints = 1e6f; // the soldiers' shots are heard, not what they do
        driver = {&engine, player};
        ASSERT_TRUE(engine.RunUntil([] { return PopupShown(); }, 3.0));
        ASSERT_TRUE(menukit::PopupDialog::Instance->positiveButton->Click()); // the welcome
    }

    static bool PopupShown() {
        return menukit::PopupDialog::Instance && menukit::PopupDialog::Instance->IsShown();
    }
    GameObject& At(const std::string& path) {
        return gamecontent::ObjectAt(engine.activeScene(), path);
    }
    Vector3 CheckpointAt(int k) {
        return CheckPointController::instance->checkPtArr.at(size_t(k))->transform().position();
    }
    NullAudioBackend& Audio() { return *engine::AudioWorld::Current().nullBackend(); }

    // The voice of `clip` sounding from an audio source on `object` now, or null.
    const NullAudioBackend::Voice* Sounding(const std::string& clip, const GameObject& object) {
        for (const auto& [id, voice] : Audio().voices())
            if (voice.clip == clip && voice.source && &voice.source->gameObject() == &object)
                return &voice;
        return nullptr;
    }
    // Play requests of `clip` from a source on `object` since the events were last cleared.
    std::vector<NullAudioBackend::Event> Played(const std::string& clip, const GameObject& object) {
        std::vector<NullAudioBackend::Event> out;
        for (const auto& e : Audio().events())
            if (e.kind == NullAudioBackend::EventKind::Play && e.clip == clip && e.source &&
                &e.source->gameObject() == &object)
                out.push_back(e);
        return out;
    }

    // Stands at the machine and holds the on-screen unlock button with a finger; `whileHeld`
    // runs once, a moment into the hacking.
    template <class F> void Hack(const std::string& path, F whileHeld) {
        ASSERT_TRUE(driver.WalkTo(At(path).transform().position(), 0.8f));
        GameObject& button = At("Controls/UnlockSecurity");
        ASSERT_TRUE(engine.RunUntil([&] { return button.activeInHierarchy(); }, 1.0));
        Vector3 corners[4];
        button.GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
        const Vector3 middle = (corners[0] + corners[2]) * 0.5f;
        engine::InputDevice::BeginTouch(7, {middle.x, middle.y});
        engine.RunFrames(3);
        whileHeld();
        auto& machine = *At(path).GetComponent<ObjectiveMachine>();
        ASSERT_TRUE(engine.RunUntil([&] { return machine.isUnLocked; }, 5.0));
        engine::InputDevice::EndTouch(7);
    }

    engine::Engine engine;
    gametest::PlayerDriver driver;
};

// Each shot of the player's gun is a one-shot of the shot clip at the listener volume the
// sound setting gives (1 on, 0 off); the soldiers' guns sound from the soldiers, in the world.
TEST_F(MissionSounds, ShotsOfThePlayerAndTheSoldiersAtTheSoundSetting) {
    for (const int gameSound : {1, 0}) {
        SCOPED_TRACE(gameSound);
        ASSERT_NO_FATAL_FAILURE(Load(gameSound));
        const float volume = gameSound == 1 ? 1.f : 0.f;
        ASSERT_TRUE(driver.Draw(1));
        Audio().ClearEvents();
        const GameObject& player = driver.player->gameObject();
        ASSERT_TRUE(driver.ShootAt(driver.position() + Vector3{0.f, 1.f, 10.f}));
        ASSERT_TRUE(driver.ShootAt(driver.position() + Vector3{0.f, 1.f, 10.f}));
        const auto shots = Played("Shot", player);
        ASSERT_EQ(shots.size(), 2u);
        for (const auto& shot : shots) {
            EXPECT_TRUE(shot.oneShot);
            EXPECT_FLOAT_EQ(shot.volume, volume);
        }

        // The guards see him coming and open fire.
        shooter::NpcAttack* gun = nullptr;
        ASSERT_TRUE(engine.RunUntil(
            [&] {
                driver.WalkTo(At("MainMission/Guards/Guard1/Body").transform().position(), 6.f,
                              0.5);
                for (auto* a : engine::FindObjectsOfType<shooter::NpcAttack>())
                    if (a->shotsFired > 0) gun = a;
                return gun != nullptr;
            },
            30.0));
        const auto enemyShots = Played("Shot", gun->gameObject());
        ASSERT_FALSE(enemyShots.empty());
        EXPECT_FLOAT_EQ(enemyShots.front().volume, volume);
        EXPECT_FLOAT_EQ(float(gun->GetComponent<engine::AudioSource>()->spatialBlend), 1.f);
        EXPECT_TRUE(engine.log().Errors().empty()) << engine.log().Errors().front();
    }
}

// The camera's alarm starts when it sees the player and ends when it is shot down.
TEST_F(MissionSounds, CameraAlarmFromDetectionUntilItIsShotDown) {
    ASSERT_NO_FATAL_FAILURE(Load());
    ASSERT_TRUE(driver.Draw(1));
    GameObject& detector = At("MainMission/SecurityCamera/Detector");
    EXPECT_EQ(Sounding("Alarm", detector), nullptr);
    ASSERT_TRUE(driver.WalkTo(detector.transform().position()));
    const NullAudioBackend::Voice* alarm = Sounding("Alarm", detector);
    ASSERT_NE(alarm, nullptr);
    EXPECT_TRUE(alarm->loop);
    engine.RunFor(3.0);
    EXPECT_NE(Sounding("Alarm", detector), nullptr); // on and on

    const auto& camera = *At("MainMission/SecurityCamera").GetComponent<CameraController>();
    for (int shot = 0; shot < 2; ++shot)
        ASSERT_TRUE(driver.ShootAt(camera.transform().position()));
    ASSERT_TRUE(camera.isDestroyed);
    for (const auto& [id, voice] : Audio().voices())
        EXPECT_NE(voice.clip, "Alarm");
}

// Hacking a machine beeps while the finger holds the button and stops when it unlocks; its door
// then slides open with the motor's sound. The server machine's hack completes an objective,
// and the objective banner comes up with its chime.
TEST_F(MissionSounds, HackedMachineBeepsUntilItUnlocksThenTheDoorAndTheChime) {
    ASSERT_NO_FATAL_FAILURE(Load());
    GameObject& machine = At("MainMission/GateMachine");
    ASSERT_NO_FATAL_FAILURE(Hack("MainMission/GateMachine", [&] {
        const NullAudioBackend::Voice* beeps = Sounding("Unlock", machine);
        ASSERT_NE(beeps, nullptr);
        EXPECT_TRUE(beeps->loop);
    }));
    engine.Step();
    EXPECT_EQ(Sounding("Unlock", machine), nullptr);
    GameObject& leaf = At("MainMission/GateMachine/Door/Leaf");
    ASSERT_TRUE(engine.RunUntil([&] { return !Played("Door", leaf).empty(); }, 3.0));

    GameObject& banner = At("HUD/ObjectiveBanner");
    Audio().ClearEvents();
    ASSERT_NO_FATAL_FAILURE(Hack("MainMission/ServerMachine", [] {}));
    ASSERT_TRUE(engine.RunUntil([&] { return banner.activeSelf(); }, 3.0));
    EXPECT_EQ(Played("Objective", banner).size(), 1u);
}

// The standing escape helicopter idles from the start; the officials' helicopter is heard from
// the moment it takes off until it is shot down.
TEST_F(MissionSounds, RotorsOfTheHelicoptersWhileTheyAreThere) {
    ASSERT_NO_FATAL_FAILURE(Load());
    const NullAudioBackend::Voice* idle =
        Sounding("Rotor", At("CheckPoints/Stages/EscapeHeliStatic/Rotor"));
    ASSERT_NE(idle, nullptr);
    EXPECT_TRUE(idle->loop);

    ASSERT_TRUE(driver.Draw(1));
    GameObject& model = At("CheckPoints/Stages/NormalHeli/Model");
    EXPECT_EQ(Sounding("Rotor", model), nullptr);
    CheckPointController::instance->showNext(10, false);
    for (int past : {8, 9})
        ASSERT_TRUE(driver.WalkTo(CheckpointAt(past), 1.5f)) << past;
    ASSERT_TRUE(driver.WalkTo(CheckpointAt(10)));
    ASSERT_TRUE(PopupShown());
    ASSERT_TRUE(menukit::PopupDialog::Instance->positiveButton->Click());
    ASSERT_NE(Sounding("Rotor", model), nullptr);
    EXPECT_TRUE(Sounding("Rotor", model)->loop);

    engine.RunFor(15.0);
    const engine::Ref<GameObject> heli(&At("CheckPoints/Stages/NormalHeli"));
    for (int shot = 0; shot < 12 && heli; ++shot)
        ASSERT_TRUE(driver.ShootAt(heli->transform().position() + Vector3{0.f, 1.5f, 0.f}));
    ASSERT_FALSE(heli);
    int rotors = 0;
    for (const auto& [id, voice] : Audio().voices())
        rotors += voice.clip == "Rotor";
    EXPECT_EQ(rotors, 1); // the standing one only
}

} // namespace
