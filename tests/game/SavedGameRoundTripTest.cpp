// The round trip of a saved game, through the real pieces of a gameplay scene (the checkpoint
// chain's scene with the main mission's pieces, a security camera, two security machines, the
// save panel with its slot and question, a save point, the load menu and the results page from
// the game's prefabs): play up to the sniper balcony, shoot the camera, open both machines, kill
// three of the five sniper enemies, save to slot 3 at the save point and quit; in a new run on
// the same store file load slot 3 from the load menu through the loading scene, check what came
// back, and play on to the escape and the "Game Finished" page.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/InputDevice.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "engine/render/MeshRenderer.h"
#include "engine/sceneio/SceneFiles.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "kits/menu/LoadManager.h"
#include "kits/menu/LoadSlotButton.h"
#include "kits/menu/SavePanel.h"
#include "kits/menu/SavePoint.h"
#include "kits/menu/SaveSlotButton.h"
#include "kits/shooter/PlayerSaver.h"
#include "game/hud/GameFinishStats.h"
#include "game/hud/MyAISaver.h"
#include "game/hud/ObjectsSaver.h"
#include "game/services/AdsManager.h"
#include "game/mission/ObjectiveMachine.h"
#include "game/world/CameraController.h"
#include "tests/engine/storage/StorageTestSupport.h"
#include "tests/game/GameContent.h"
#include "tests/game/mission/MissionPieces.h"
#include "tests/game/world/SecurityCameraRig.h"

namespace {

using cptest::ChainOptions;
using cptest::ChainScene;
using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vector3;
using namespace missionpieces;

const Vector3 kSavePointAt{200.f, 0.f, -12.f}; // beside the sniper balcony (checkpoint 5)

// Everything the scene adds to the chain's scene, found again after each build.
struct World {
    MissionPieces pieces;
    camera_test::SecurityCamera camera;
    ObjectiveMachine* door = nullptr;
    ObjectiveMachine* plain = nullptr;
    GameObject* saveQuestion = nullptr;
    GameObject* saveSlot = nullptr;
    GameObject* loadSlot = nullptr;
    GameObject* results = nullptr;
    menukit::LoadManager* loadManager = nullptr;
    std::vector<engine::Ref<GameObject>> sniperObjects; // gone once a loaded slot removes them
};

GameObject* FromPrefab(const std::string& prefab, GameObject& parent) {
    auto* asset = engine::Resources::Load<engine::Prefab>(prefab);
    return engine::Instantiate(asset, &parent.transform());
}

GameObject& ChildOf(GameObject& root, const std::string& path) {
    return root.transform().Find(path)->gameObject();
}

ObjectiveMachine* AddMachine(const std::string& name, const Vector3& at, bool door) {
    GameObject* go = GameObject::Create(name, false);
    go->transform().SetPosition(at);
    auto* volume = go->AddComponent<engine::BoxCollider>();
    volume->isTrigger = true;
    volume->size = {4.f, 4.f, 4.f};
    auto* machine = go->AddComponent<ObjectiveMachine>();
    machine->isDoor = door;
    machine->speed = 4.f;
    if (door) {
        GameObject* leaf = Placed(name + "Leaf", at, go);
        GameObject* open = Placed(name + "Open", at + Vector3{2.f, 0.f, 0.f}, go);
        leaf->SetActive(true);
        open->SetActive(true);
        machine->movingObjects.push_back({leaf, &open->transform(), nullptr});
    }
    auto* saver = go->AddComponent<ObjectsSaver>();
    saver->key = name;
    go->SetActive(true);
    return machine;
}

// The mission scene of one run, built by the scene manager under the name "Mission".
void BuildMissionScene(ChainScene& s, World& w) {
    s.Build();
    w.pieces = BuildMissionPieces(s);
    w.sniperObjects.clear();
    for (size_t k = 0; k < w.pieces.snipers.size(); ++k) {
        w.pieces.snipers[k].root->AddComponent<MyAISaver>()->aiKey =
            "balcony_sniper_" + std::to_string(k);
        w.sniperObjects.emplace_back(w.pieces.snipers[k].root);
    }
    w.pieces.villain.root->AddComponent<MyAISaver>()->aiKey = "villain";
    w.pieces.captainVillain.root->AddComponent<MyAISaver>()->aiKey = "captain_villain";
    w.camera = camera_test::MakeSecurityCamera(Beside(s, 3, 8.f) + Vector3{0.f, 2.f, 4.f}, 0);
    s.playerObject->AddComponent<shooter::PlayerSaver>();
    w.loadManager = GameObject::Create("LoadManager")->AddComponent<menukit::LoadManager>();
    // The unlock bar and its button, which the machines hand back when they finish.
    GameObject* bar = GameObject::Create("UnlockBar", false);
    s.manager->sldr_ObjectiveBar = bar->AddComponent<engine::Slider>();
    GameObject* unlock = GameObject::Create("UnlockSecurity", false);
    unlock->AddComponent<engine::Image>();
    s.manager->btn_UnlockSecurity = unlock->AddComponent<engine::Button>();
    w.door = AddMachine("door_machine", {0.f, 0.f, 80.f}, true);
    w.plain = AddMachine("plain_machine", {20.f, 0.f, 80.f}, false);

    // The save panel's slot, question and point, the load menu's slot and the results page.
    GameObject& menus = s.menus->gameObject();
    GameObject& saveMenu = ChildOf(menus, "SaveMenu");
    w.saveSlot = FromPrefab("prefabs/SaveSlot", saveMenu);
    w.saveSlot->GetComponent<menukit::SaveSlotButton>()->slotNumber = 3;
    w.saveQuestion = FromPrefab("prefabs/SaveQuestion", saveMenu);
    auto* panel = menus.GetComponent<menukit::SavePanel>();
    panel->panel = &saveMenu;
    panel->confirmation = w.saveQuestion;
    panel->confirmButton = ChildOf(*w.saveQuestion, "Yes").GetComponent<engine::Button>();
    panel->confirmButton->onClick.AddListener(panel, &menukit::SavePanel::ConfirmSave);
    GameObject* point = engine::Instantiate(
        engine::Resources::Load<engine::Prefab>("prefabs/SavePoint"), kSavePointAt, {});
    point->GetComponent<menukit::SavePoint>()->savePointName = "Balcony";
    w.loadSlot = FromPrefab("prefabs/LoadSlot", ChildOf(menus, "LoadGamePanel"));
    w.loadSlot->GetComponent<menukit::LoadSlotButton>()->slotNumber = 3;
    w.results = FromPrefab("prefabs/ResultsPage", ChildOf(menus, "GameOverPanel"));
}

struct MissionRun {
    ChainScene s;
    World w;

    explicit MissionRun(const std::string& store) : s(Options(store)) {
        engine::Resources::SetContentRoot(gamecontent::FindContentRoot());
        RegisterGameAssetLoaders();
        engine::SceneManager::RegisterBuilder(
            "LoadingScreen", [] { engine::SceneFiles::BuildInto("scenes/LoadingScreen"); });
        engine::SceneManager::RegisterBuilder("Mission", [this] { BuildMissionScene(s, w); });
    }
    static ChainOptions Options(const std::string& store) {
        ChainOptions o;
        o.practiceComplete = true;
        o.prefsPath = store;
        return o;
    }
    void LoadMission() {
        engine::SceneManager::LoadScene("Mission");
        s.engine.Step();
        s.engine.Step();
        CancelMenuLoad();
    }
    // The run's ads facade (the first one woke; later scenes' copies remove themselves) would
    // open the main menu six seconds after it woke.
    static void CancelMenuLoad() {
        if (AdsManager* ads = AdsManager::Instance.get()) ads->CancelInvoke();
    }
    void Confirm(int number) {
        SCOPED_TRACE(number);
        ASSERT_TRUE(s.WalkTo(s.PositionOf(number)));
        ASSERT_TRUE(s.PopupShown());
        ASSERT_TRUE(s.ClickPositive());
    }
    void PickUp(GameWeaponPickup& pickup) {
        ASSERT_TRUE(s.WalkTo(pickup.transform().position()));
        s.player->PressPickUp();
        s.engine.Step();
        ASSERT_TRUE(pickup.pickedUp());
        ASSERT_TRUE(s.Draw(1));
    }
    void Kill(kithook_test::Npc& npc) {
        ASSERT_TRUE(s.ShootAt(npc.aimPoint()));
        ASSERT_TRUE(npc.damage->isDead) << npc.root->name;
    }
    void BlowUp(GameExplosive& vehicle) {
        const engine::Ref<GameObject> body(&vehicle.gameObject());
        for (int shot = 0; shot < 2; ++shot)
            ASSERT_TRUE(s.ShootAt(body->transform().position()));
        ASSERT_FALSE(body);
    }
};

} // namespace

TEST(SavedGameRoundTrip, ASlotSavedMidMissionLoadsBackAndTheMissionCanBeFinished) {
    if (gamecontent::FindContentRoot().empty()) GTEST_SKIP() << "no content folder";
    storage_test::TempDir dir;
    const std::string store = (dir / "prefs.sqlite").string();
    Vector3 sniperFell;
    {
        MissionRun run(store);
        ChainScene& s = run.s;
        World& w = run.w;
        ASSERT_NO_FATAL_FAILURE(run.LoadMission());
        ASSERT_TRUE(s.PopupShown());
        s.ClickPositive(); // the welcome
        ASSERT_TRUE(s.Draw(1));
        ASSERT_NO_FATAL_FAILURE(run.Confirm(3));
        for (int shot = 0; shot < 2; ++shot) // the second hit brings the camera down
            ASSERT_TRUE(s.ShootAt(w.camera.position()));
        ASSERT_TRUE(w.camera.controller->isDestroyed);
        ASSERT_NO_FATAL_FAILURE(run.PickUp(*w.pieces.rifle));
        ASSERT_NO_FATAL_FAILURE(run.Confirm(4));
        ASSERT_NO_FATAL_FAILURE(run.PickUp(*w.pieces.sniper));
        ASSERT_NO_FATAL_FAILURE(run.Confirm(5));
        for (size_t k = 0; k < 3; ++k)
            ASSERT_NO_FATAL_FAILURE(run.Kill(w.pieces.snipers[k]));
        sniperFell = w.pieces.snipers[0].root->transform().position();
        EXPECT_EQ(s.chain->killed, 3);
        // Both machines open (the manager's call once the unlock bar is full).
        w.door->UnlockedSecurity();
        w.plain->UnlockedSecurity();
        ASSERT_TRUE(s.engine.RunUntil([&] { return !w.door->enabled && !w.plain->enabled; }, 3.0));
        EXPECT_TRUE(s.ObjectiveDone(1));
        EXPECT_TRUE(s.ObjectiveDone(2));

        // Saved at the save point: its key, slot 3, yes.
        ASSERT_TRUE(s.WalkTo(kSavePointAt));
        engine::InputDevice::TapKey(engine::KeyCode::E);
        s.engine.RunFrames(2);
        ASSERT_TRUE(w.saveSlot->GetComponent<engine::Button>()->Click());
        ASSERT_TRUE(ChildOf(*w.saveQuestion, "Yes").GetComponent<engine::Button>()->Click());
        EXPECT_EQ(PlayerPrefs::GetString("slot_saveName_3"), "Save Point 3");
        s.menus->gameObject().GetComponent<menukit::SavePanel>()->ClosePanel();
        s.engine.RunFrames(2);
        EXPECT_TRUE(s.NoErrors());
    } // quit

    MissionRun run(store);
    ChainScene& s = run.s;
    World& w = run.w;
    ASSERT_NO_FATAL_FAILURE(run.LoadMission()); // a fresh start of the mission
    s.ClickPositive();
    s.menus->openLoadGame();
    s.engine.RunFrames(2);
    ASSERT_TRUE(w.loadSlot->GetComponent<engine::Button>()->Click());
    ASSERT_TRUE(s.engine.RunUntil(
        [] { return engine::SceneManager::GetActiveScene().name == "LoadingScreen"; }, 2.0));
    ASSERT_TRUE(s.engine.RunUntil(
        [] { return engine::SceneManager::GetActiveScene().name == "Mission"; }, 4.0));
    run.CancelMenuLoad();
    s.engine.RunFrames(3);
    EXPECT_EQ(PlayerPrefs::GetInt("playloadedGame"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("door_machine_destroy3"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("plain_machine_destroy3"), 1);

    // What came back: the chain at the balcony with three of five down, their corpses where
    // they fell, the camera and both machines, the objectives, the kill count, the player.
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{5});
    EXPECT_EQ(s.chain->killed, 3);
    int alive = 0;
    for (const engine::Ref<GameObject>& sniper : w.sniperObjects)
        alive += sniper != nullptr;
    EXPECT_EQ(alive, 2);
    GameObject* corpse = GameObject::Find("Corpse(Clone)");
    ASSERT_NE(corpse, nullptr);
    EXPECT_LT(engine::Distance(corpse->transform().position(), sniperFell), 0.01f);
    EXPECT_TRUE(w.camera.controller->isDestroyed);
    EXPECT_TRUE(w.camera.wreck->activeSelf());
    EXPECT_FALSE(w.camera.haloRed->activeSelf());
    EXPECT_FALSE(w.camera.haloGreen->activeSelf());
    EXPECT_FALSE(w.camera.explosion->activeSelf()) << "shown destroyed without the explosion";
    EXPECT_TRUE(w.door->isUnLocked);
    EXPECT_TRUE(w.plain->isUnLocked);
    EXPECT_FALSE(w.plain->gameObject().activeSelf());
    EXPECT_TRUE(s.ObjectiveDone(1));
    EXPECT_TRUE(s.ObjectiveDone(2));
    EXPECT_FALSE(s.ObjectiveDone(3));
    EXPECT_EQ(s.hud->killedEnemy, 3);
    EXPECT_TRUE(s.inventory->weapons.at(2).owned) << "the rifle picked up before the save";
    EXPECT_EQ(w.loadManager->loadedSlot, 3);
    EXPECT_EQ(w.loadManager->savePoints.size(), 1u);
    w.loadManager->PlacePlayer(); // back where the game was saved
    EXPECT_LT(engine::Distance(s.playerObject->transform().position(), kSavePointAt), 1.f);
    EXPECT_TRUE(s.NoErrors());

    // Play on: the two left on the balcony, then every stage to the escape.
    ASSERT_TRUE(s.Draw(1));
    for (size_t k = 0; k < w.pieces.snipers.size(); ++k)
        if (w.sniperObjects[k]) {
            ASSERT_NO_FATAL_FAILURE(run.Kill(w.pieces.snipers[k]));
        }
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{6});
    ASSERT_NO_FATAL_FAILURE(run.Confirm(6));
    ASSERT_TRUE(s.WalkTo(w.pieces.terminal->transform().position()));
    ASSERT_TRUE(s.typingButton->GetComponent<engine::Button>()->Click());
    ASSERT_TRUE(s.engine.RunUntil([&] { return s.Shown(7); }, 2.5));
    ASSERT_TRUE(s.WalkTo(s.PositionOf(7)));
    ASSERT_NO_FATAL_FAILURE(run.Kill(w.pieces.villain));
    ASSERT_TRUE(s.engine.RunUntil([&] { return s.Shown(8); }, 1.5));
    ASSERT_NO_FATAL_FAILURE(run.Confirm(8));
    ASSERT_NO_FATAL_FAILURE(run.BlowUp(*w.pieces.jeep));
    ASSERT_NO_FATAL_FAILURE(run.Confirm(9));
    ASSERT_TRUE(s.WalkTo(w.pieces.disk->transform().position()));
    ASSERT_NO_FATAL_FAILURE(run.Confirm(10));
    ASSERT_NO_FATAL_FAILURE(run.BlowUp(*w.pieces.heli));
    ASSERT_NO_FATAL_FAILURE(run.Confirm(11));
    ASSERT_NO_FATAL_FAILURE(run.Kill(w.pieces.captainVillain));
    ASSERT_TRUE(s.engine.RunUntil([&] { return s.Shown(12); }, 1.5));
    ASSERT_NO_FATAL_FAILURE(run.Confirm(12));
    ASSERT_TRUE(s.WalkTo(s.PositionOf(13)));
    ASSERT_TRUE(s.engine.RunUntil([&] { return s.GameOverPlaying(); }, 9.0));
    s.engine.RunFrames(2);
    auto* page = w.results->GetComponent<GameFinishStats>();
    EXPECT_EQ(page->Title->text, "Game Finished");
    EXPECT_EQ(page->reward_enenmyKilled->text, "7");
    EXPECT_TRUE(page->NextGame->activeSelf());
    for (int n = 1; n <= 9; ++n)
        EXPECT_TRUE(s.ObjectiveDone(n)) << n;
    EXPECT_TRUE(s.NoErrors());
}
