// The save-state service with the player's saver: a slot round trip (also through the store on
// disk), empty slots, a load asked for before the saved scene activates, and broken records.
#include "kits/shooter/SaveState.h"

#include <filesystem>
#include <gtest/gtest.h>
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "kits/shooter/PlayerSaver.h"
#include "tests/kits/shooter/PlayerTestRig.h"

using namespace engine;
using namespace player_test;
using shooter::SaveState;
using shooter::SaveStateRecord;

namespace {

PlayerRig SavedPlayer() {
    return MakePlayer({0, 0, 0}, [](PlayerRig& r) {
        r.inventory->weapons.push_back(MakeWeapon("sniper", 5, 5, 10, /*owned=*/false));
        r.go->AddComponent<shooter::PlayerSaver>();
    });
}

// Everything the player's saver keeps, read back from a rig.
struct PlayerState {
    float hp, maxHp, hunger, thirst;
    bool invulnerable;
    std::vector<std::tuple<bool, int, int>> weapons; // owned, ammunition, magazine
    int current;
    float lookX, lookY;
    Vector3 position;
    Quaternion rotation;

    static PlayerState Of(const PlayerRig& r) {
        PlayerState s{
            r.player->hitPoints,          r.player->maxHitPoints,      r.player->hungerPoints,
            r.player->thirstPoints,       r.player->invulnerable,      {},
            r.inventory->currentSlot,     r.camera->lookAngleX,        r.camera->lookAngleY,
            r.go->transform().position(), r.go->transform().rotation()};
        for (const auto& w : r.inventory->weapons)
            s.weapons.emplace_back(w.owned, w.ammunition, w.bulletsInMagazine);
        return s;
    }
    void ExpectEqual(const PlayerState& o, const char* where) const {
        EXPECT_FLOAT_EQ(hp, o.hp) << where;
        EXPECT_FLOAT_EQ(maxHp, o.maxHp) << where;
        EXPECT_FLOAT_EQ(hunger, o.hunger) << where;
        EXPECT_FLOAT_EQ(thirst, o.thirst) << where;
        EXPECT_EQ(invulnerable, o.invulnerable) << where;
        EXPECT_EQ(weapons, o.weapons) << where;
        EXPECT_EQ(current, o.current) << where;
        EXPECT_FLOAT_EQ(lookX, o.lookX) << where;
        EXPECT_FLOAT_EQ(lookY, o.lookY) << where;
        EXPECT_TRUE(ApproxEqual(position, o.position)) << where;
        EXPECT_TRUE(ApproxEqual(rotation, o.rotation)) << where;
    }
};

// Moves every saved value away from a rig's start.
void ChangeEverything(PlayerRig& r, float by) {
    r.player->hitPoints = 55.f + by;
    r.player->maxHitPoints = 120.f + by;
    r.player->hungerPoints = 40.f + by;
    r.player->thirstPoints = 30.5f + by;
    r.player->invulnerable = !r.player->invulnerable;
    auto& w = r.inventory->weapons;
    w[1].ammunition = 3 + int(by);
    w[1].bulletsInMagazine = 1;
    w[2].owned = !w[2].owned;
    w[2].ammunition = 8 + int(by);
    w[2].bulletsInMagazine = 2;
    r.inventory->SetSlotImmediate(by > 0 ? 0 : 2);
    r.camera->SetLookAngles(-12.5f + by, 47.25f + by);
    r.go->transform().SetPosition({3.f + by, 1.f, -4.f});
}

} // namespace

TEST(SaveState, RoundTripsThePlayerThroughASlotAndTheStoreOnDisk) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "shooter_savestate_test.sqlite";
    std::filesystem::remove(file);
    PlayerState saved{};
    {
        Engine engine(EngineOptions{.prefsPath = file.string()});
        Floor();
        PlayerRig rig = SavedPlayer();
        engine.Step();
        SaveState& service = SaveState::Instance();
        EXPECT_FALSE(service.HasSavedGameInSlot(2));

        ChangeEverything(rig, 0.f);
        saved = PlayerState::Of(rig);
        EXPECT_TRUE(service.SaveSlot(2));
        EXPECT_TRUE(service.HasSavedGameInSlot(2));
        EXPECT_TRUE(PlayerPrefs::HasKey("savestate_2_player"));

        ChangeEverything(rig, 1.f);
        ASSERT_TRUE(service.LoadSlot(2));
        PlayerState::Of(rig).ExpectEqual(saved, "same engine");

        // An empty slot holds no save, and loading it changes nothing.
        ChangeEverything(rig, 1.f);
        const PlayerState changed = PlayerState::Of(rig);
        EXPECT_FALSE(service.HasSavedGameInSlot(3));
        EXPECT_FALSE(service.LoadSlot(3));
        PlayerState::Of(rig).ExpectEqual(changed, "empty slot");
        engine.Step(); // the store commits at the end of the frame
    }
    {
        Engine engine(EngineOptions{.prefsPath = file.string()});
        Floor();
        PlayerRig rig = SavedPlayer();
        engine.Step();
        ASSERT_TRUE(SaveState::Instance().HasSavedGameInSlot(2));
        ASSERT_TRUE(SaveState::Instance().LoadSlot(2));
        PlayerState::Of(rig).ExpectEqual(saved, "next run");
        rig.input->move = {0, 1};
        engine.RunFor(0.5);
        EXPECT_GT(rig.position().z, saved.position.z + 1.f) << "walks on from the loaded place";
    }
    std::filesystem::remove(file);
}

TEST(SaveState, ALoadBeforeTheSavedSceneActivatesRestoresItsPlayerOnce) {
    Engine engine;
    PlayerRig rig;
    SceneManager::SetBuildList({"Loading", "Mission"});
    SceneManager::RegisterBuilder("Loading", [] {});
    SceneManager::RegisterBuilder("Mission", [&] {
        Floor();
        rig = SavedPlayer();
    });
    SceneManager::LoadScene("Mission");
    engine.RunFor(0.1);
    ChangeEverything(rig, 0.f);
    const PlayerState saved = PlayerState::Of(rig);
    SaveState::Instance().SaveSlot(4);

    // The loading screen loads the slot, then lets the mission activate.
    SceneManager::LoadScene("Loading");
    engine.RunFor(0.1);
    ASSERT_TRUE(SaveState::Instance().LoadSlot(4));
    EXPECT_TRUE(SaveState::Instance().isLoadWaiting());
    SceneManager::LoadScene("Mission");
    engine.RunFor(0.1);
    EXPECT_FALSE(SaveState::Instance().isLoadWaiting());
    PlayerState::Of(rig).ExpectEqual(saved, "restored in the new scene");

    // Switching the player off and on (a cut-in) does not restore it again.
    ChangeEverything(rig, 1.f);
    const PlayerState moved = PlayerState::Of(rig);
    rig.go->SetActive(false);
    rig.go->SetActive(true);
    engine.RunFor(0.1);
    PlayerState::Of(rig).ExpectEqual(moved, "after a cut-in");

    // A later start of the mission without a load starts fresh.
    SceneManager::LoadScene("Mission");
    engine.RunFor(0.1);
    EXPECT_FLOAT_EQ(rig.player->hitPoints, 100.f);
    EXPECT_EQ(rig.inventory->currentSlot, 1);
}

// A weapon picked up during play that the scene's own inventory does not list comes back with
// the load as it was: owned, held, with its ammunition and the way it shoots. One the player had
// dropped again (not owned) is not added.
TEST(SaveState, AWeaponPickedUpDuringPlayComesBackInASceneThatDoesNotListIt) {
    Engine engine;
    Floor();
    PlayerRig rig = SavedPlayer();
    engine.Step();
    shooter::Weapon launcher = MakeWeapon("launcher", 2, 2, 6);
    launcher.damage = 150.f;
    launcher.range = 80.f;
    launcher.fireInterval = 1.5f;
    launcher.reloadTime = 3.f;
    rig.inventory->AddWeapon(launcher);
    shooter::Weapon flare = MakeWeapon("flare", 1, 1, 1, /*owned=*/false);
    rig.inventory->weapons.push_back(flare);
    const int slot = rig.inventory->FindWeapon("launcher");
    ASSERT_GE(slot, 0);
    rig.inventory->weapons[size_t(slot)].bulletsInMagazine = 1;
    rig.inventory->SetSlotImmediate(slot);
    ASSERT_TRUE(SaveState::Instance().SaveSlot(5));
    Destroy(rig.go);
    engine.Step();

    PlayerRig fresh = SavedPlayer(); // the scene's list, without either
    const size_t listed = fresh.inventory->weapons.size();
    engine.Step();
    ASSERT_TRUE(SaveState::Instance().LoadSlot(5));
    EXPECT_TRUE(engine.log().Errors().empty());
    ASSERT_EQ(fresh.inventory->weapons.size(), listed + 1);
    EXPECT_LT(fresh.inventory->FindWeapon("flare"), 0);
    const shooter::Weapon& back = fresh.inventory->weapons.back();
    EXPECT_EQ(back.name, "launcher");
    EXPECT_TRUE(back.owned);
    EXPECT_EQ(back.magazineSize, 2);
    EXPECT_EQ(back.bulletsInMagazine, 1);
    EXPECT_EQ(back.ammunition, 6);
    EXPECT_FLOAT_EQ(back.damage, 150.f);
    EXPECT_FLOAT_EQ(back.range, 80.f);
    EXPECT_FLOAT_EQ(back.fireInterval, 1.5f);
    EXPECT_FLOAT_EQ(back.reloadTime, 3.f);
    EXPECT_EQ(fresh.inventory->currentSlot, int(listed)) << "held as when it was saved";
}

TEST(SaveState, BrokenRecordsAndKeysAreRefused) {
    // The text form keeps any characters and exact floats; cut or malformed text is refused.
    SaveStateRecord r;
    r.SetString("na=me;", "a;b=c\\d");
    r.SetFloat("f", 0.1f);
    r.SetFloat("tiny", 1e-30f);
    r.SetInt("i", -42);
    const auto back = SaveStateRecord::FromText(r.ToText());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->GetString("na=me;"), "a;b=c\\d");
    EXPECT_EQ(back->GetFloat("f"), 0.1f);
    EXPECT_EQ(back->GetFloat("tiny"), 1e-30f);
    EXPECT_EQ(back->GetInt("i"), -42);
    EXPECT_EQ(back->GetInt("f", 7), 7) << "not an int";
    for (const char* broken : {"a=1;b", "a=1;b=2", "a=1\\", "a;", "a=1=2;"})
        EXPECT_FALSE(SaveStateRecord::FromText(broken).has_value()) << broken;

    // A slot whose record was damaged in the store: logged, and the player keeps its state.
    Engine engine;
    Floor();
    PlayerRig rig = SavedPlayer();
    engine.Step();
    SaveState& service = SaveState::Instance();
    service.SaveSlot(5);
    PlayerPrefs::SetString("savestate_5_player", "hitPoints=1;maxHit");
    rig.player->hitPoints = 77.f;
    EXPECT_TRUE(service.LoadSlot(5));
    EXPECT_FLOAT_EQ(rig.player->hitPoints, 77.f);
    EXPECT_TRUE(engine.log().Contains("record of 'player' in slot 5 is unreadable"));

    // A saver whose key could not be stored safely is not registered.
    GameObject* other = GameObject::Create("Other", false);
    other->AddComponent<shooter::PlayerSaver>()->saverKey = "a,b";
    other->SetActive(true);
    EXPECT_TRUE(engine.log().Contains("saver key 'a,b' is not valid"));
    EXPECT_EQ(service.saverCount(), 1u);
}

TEST(SaveState, HostileRecordsAreRefusedAtOnceWithOneLine) {
    // Records in the store that a crash cut, an older version wrote or someone edited: each is
    // refused with one error line, quickly (a count of millions does not run the loader for
    // millions of rounds), and the player keeps the state the scene gave it.
    Engine engine;
    Floor();
    PlayerRig rig = SavedPlayer();
    engine.Step();
    SaveState& service = SaveState::Instance();
    service.SaveSlot(6);
    const std::string saved = PlayerPrefs::GetString("savestate_6_player");
    std::string many; // 100,000 entries: read in time proportional to the text
    for (int i = 0; i < 100000; ++i)
        many.append("k").append(std::to_string(i)).append("=1;");
    const struct {
        const char* what;
        std::string text;
        const char* line;
    } cases[] = {
        {"a weapon count of millions, with leading zeros",
         "hitPoints=5;weapons=000000000000000000000042273416;", "claims 42273416 weapons"},
        {"a weapon count past 32 bits", "hitPoints=5;weapons=4294967296000;", ""},
        {"a negative weapon count", "hitPoints=5;weapons=-3;", "claims -3 weapons"},
        {"a weapon count above what the record holds", saved + "weapons=900;",
         "claims 900 weapons"},
        {"a record longer than 1 MiB", "hitPoints=5;pad=" + std::string(size_t{1} << 20, 'x') + ";",
         "is unreadable"},
        {"100,000 entries and a count of 50,000", many + "hitPoints=5;weapons=50000;", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine.log().Clear();
        rig.player->hitPoints = 77.f;
        PlayerPrefs::SetString("savestate_6_player", c.text);
        EXPECT_TRUE(service.LoadSlot(6));
        engine.Step();
        if (*c.line) {
            EXPECT_FLOAT_EQ(rig.player->hitPoints, 77.f);
            EXPECT_EQ(engine.log().Errors().size(), 1u);
            EXPECT_TRUE(engine.log().Contains(c.line));
        } else {
            // Counts that do not fit read as missing, and a count the record can hold is
            // followed as far as the record goes: the record loads.
            EXPECT_FLOAT_EQ(rig.player->hitPoints, 5.f);
            EXPECT_TRUE(engine.log().Errors().empty());
        }
    }
    // A sound record still loads afterwards.
    PlayerPrefs::SetString("savestate_6_player", saved);
    rig.player->hitPoints = 77.f;
    EXPECT_TRUE(service.LoadSlot(6));
    EXPECT_FLOAT_EQ(rig.player->hitPoints, 100.f);
}
