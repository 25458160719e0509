// NPC savers: the record made at the first active frame, the death marked before the kit removes
// the NPC, duplicate and empty keys, and a loaded slot replacing dead NPCs by their corpses.
#include "game/hud/MyAISaver.h"

#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/storage/PlayerPrefs.h"
#include "kits/shooter/NpcDamage.h"
#include "tests/game/mission/myGameManagerFixture.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vector3;
using hubtest::HubScene;

// An NPC as the game's templates have it: damage with a corpse template (kept inactive) and a
// saver. Built inactive; the caller switches it on.
struct Npc {
    GameObject* object;
    shooter::NpcDamage* damage;
    MyAISaver* saver;
};

Npc AddNpc(const std::string& name, const std::string& key, const Vector3& at,
           bool withCorpse = true) {
    // The object is created switched off so that hit points, corpse and key are all set before the
    // saver's first active frame, when the record is made from them.
    GameObject* go = GameObject::Create(name, false);
    go->transform().SetPosition(at);
    // A turn other than the default one, so that the loaded-slot test can tell whether the corpse
    // took the NPC's rotation or was left unrotated.
    go->transform().SetEulerAngles({0.f, 45.f, 0.f});
    auto* damage = go->AddComponent<shooter::NpcDamage>();
    damage->hitPoints = 10.f;
    damage->corpseSeconds = 1.f;
    // The name matters: the loaded-slot test finds the copy by the template's name followed by
    // "(Clone)".
    if (withCorpse) damage->deadReplacement = GameObject::Create(name + "Corpse", false);
    auto* saver = go->AddComponent<MyAISaver>();
    saver->aiKey = key;
    return {go, damage, saver};
}

// One hit of 50 against the 10 hit points set in AddNpc, so a single call is enough to kill.
void Kill(shooter::NpcDamage& damage) {
    shooter::DamageInfo hit;
    hit.amount = 50.f;
    hit.byPlayer = true;
    damage.ApplyDamage(hit);
}

// A quaternion and its negative describe the same rotation, hence the absolute value. For unit
// quaternions the dot product is the cosine of half the angle between them, so the tolerance of
// 1e-5 accepts about half a degree.
bool SameTurn(const engine::Quaternion& a, const engine::Quaternion& b) {
    return std::abs(glm::dot(a, b)) > 1.f - 1e-5f;
}

} // namespace

TEST(MyAISaver, RegistersAtItsFirstActiveFrameAndMarksTheDeathWhereTheNpcFell) {
    HubScene s;
    s.Start();
    Npc guard = AddNpc("Guard", "guard_1", {4.f, 0.f, 2.f});
    Npc late = AddNpc("Late", "late_1", {0.f, 0.f, 0.f});
    // Compares equal to null once the object is destroyed. The raw pointer in guard would be left
    // dangling and could not be tested after the removal.
    const engine::Ref<GameObject> guardObject(guard.object);
    guard.object->SetActive(true);
    s.engine.Step();
    ASSERT_EQ(s.manager->aiData.size(), 1u) << "an NPC not yet active has no record";
    EXPECT_EQ(s.manager->aiData[0].key, "guard_1");
    EXPECT_FALSE(s.manager->aiData[0].dead);
    EXPECT_LT(engine::Distance(s.manager->aiData[0].position, Vector3{4.f, 0.f, 2.f}), 1e-5f);

    // The record was made at (4, 0, 2). Moving the NPC first shows that its death rewrites the
    // position instead of only setting the flag.
    guard.object->transform().SetPosition({6.f, 0.f, 3.f}); // it walked before it was shot
    Kill(*guard.damage);
    // The kit keeps the body a second; a save made now already counts the kill.
    EXPECT_TRUE(s.manager->aiData[0].dead);
    EXPECT_LT(engine::Distance(s.manager->aiData[0].position, Vector3{6.f, 0.f, 3.f}), 1e-5f);

    // The late NPC gets the next free record, index 1, while the dead guard keeps index 0. The 1.5
    // seconds outlast the corpseSeconds of 1, so the guard's object is gone by the checks below.
    late.object->SetActive(true);
    s.engine.RunFor(1.5);
    EXPECT_EQ(guardObject, nullptr) << "removed by the kit";
    ASSERT_EQ(s.manager->aiData.size(), 2u);
    EXPECT_TRUE(s.manager->aiData[0].dead);
    EXPECT_EQ(s.manager->aiData[1].key, "late_1");
    EXPECT_TRUE(s.engine.log().Errors().empty());
}

TEST(MyAISaver, DuplicateAndEmptyKeysAreLoggedAndASaveWritesEachKeyOnce) {
    HubScene s;
    // The slot number becomes the suffix of the saved keys, so the record "twin" is read back
    // below as "twin_dead2".
    s.SetPref("saveSlot", 2);
    s.Start();
    // The twins stand at x = 1 and x = 9, so the saved position tells which of the two records was
    // written.
    Npc first = AddNpc("GuardA", "twin", {1.f, 0.f, 1.f});
    Npc second = AddNpc("GuardB", "twin", {9.f, 0.f, 9.f});
    Npc nameless = AddNpc("Nameless", "", {5.f, 0.f, 5.f});
    for (Npc* n : {&first, &second, &nameless})
        n->object->SetActive(true);
    s.engine.Step();

    const auto errors = s.engine.log().Errors();
    ASSERT_EQ(errors.size(), 2u);
    // The message has to name the shared key and both objects, so that whoever edits the scene can
    // find the pair.
    EXPECT_NE(errors[0].find("\"twin\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("'GuardB'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("'GuardA'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("'Nameless'"), std::string::npos) << errors[1];

    Kill(*first.damage);
    Kill(*nameless.damage); // a record without key never becomes dead
    s.manager->SaveMyAIDataToPrefs();
    EXPECT_EQ(PlayerPrefs::GetInt("twin_dead2"), 1) << "the second, alive record must not win";
    // GuardA's x. A 9 here would mean that GuardB's record had overwritten it.
    EXPECT_EQ(PlayerPrefs::GetFloat("twin_position.x2"), 1.f);
    // The default of -1 separates a missing key from a stored 0: the nameless record is written
    // too, as alive.
    EXPECT_EQ(PlayerPrefs::GetInt("_dead2", -1), 0);
    // Two NPCs were killed, but only the one with a key counts.
    EXPECT_EQ(PlayerPrefs::GetInt("totalenemieskilled2"), 1);
}

TEST(MyAISaver, ALoadedSlotLeavesTheCorpseWhereTheNpcLayAndKeepsThatPlace) {
    HubScene s;
    s.SetPref("playloadedGame", 1);
    s.SetPref("saveSlot", 3);
    // The key is the NPC's key, then "_dead", then the slot: "dead_1" in slot 3. These values must
    // be stored before the NPCs are switched on, because the savers act on them in their first
    // frames.
    s.SetPref("dead_1_dead3", 1);
    PlayerPrefs::SetFloat("dead_1_position.x3", -7.f);
    PlayerPrefs::SetFloat("dead_1_position.y3", 0.5f);
    PlayerPrefs::SetFloat("dead_1_position.z3", 12.f);
    s.SetPref("bare_1_dead3", 1); // dead, but its NPC has no corpse template
    s.SetPref("alive_1_dead3", 0);
    s.Start();
    Npc dead = AddNpc("Dead", "dead_1", {1.f, 0.f, 1.f});
    Npc bare = AddNpc("Bare", "bare_1", {2.f, 0.f, 2.f}, false);
    Npc alive = AddNpc("Alive", "alive_1", {3.f, 0.f, 3.f});
    // The template and the start rotation are read now, because the NPC and its damage component
    // are destroyed during the steps below.
    GameObject* corpseTemplate = dead.damage->deadReplacement.get();
    const engine::Quaternion startTurn = dead.object->transform().rotation();
    const engine::Ref<GameObject> deadObject(dead.object), bareObject(bare.object),
        aliveObject(alive.object);
    for (Npc* n : {&dead, &bare, &alive})
        n->object->SetActive(true);
    s.engine.Step();
    s.engine.Step();

    EXPECT_TRUE(s.engine.log().Contains("dead_1 for this slot game its dead"));
    EXPECT_EQ(deadObject, nullptr);
    EXPECT_EQ(bareObject, nullptr);
    EXPECT_NE(aliveObject, nullptr);
    GameObject* corpse = GameObject::Find(corpseTemplate->name + "(Clone)");
    ASSERT_NE(corpse, nullptr) << "an active copy of the corpse template";
    EXPECT_NE(corpse, corpseTemplate);
    EXPECT_LT(engine::Distance(corpse->transform().position(), Vector3{-7.f, 0.5f, 12.f}), 1e-5f);
    // The stored data holds no rotation for this NPC, so the corpse takes the one the NPC was
    // placed with.
    EXPECT_TRUE(SameTurn(corpse->transform().rotation(), startTurn));

    // Removing the NPC must not move its record to where the NPC stood at the start.
    ASSERT_EQ(s.manager->aiData.size(), 3u);
    EXPECT_TRUE(s.manager->aiData[0].dead);
    EXPECT_LT(engine::Distance(s.manager->aiData[0].position, Vector3{-7.f, 0.5f, 12.f}), 1e-5f);
    EXPECT_FALSE(s.manager->aiData[2].dead);
    s.manager->SaveMyAIDataToPrefs();
    EXPECT_EQ(PlayerPrefs::GetFloat("dead_1_position.x3"), -7.f);
    EXPECT_EQ(PlayerPrefs::GetFloat("dead_1_position.z3"), 12.f);
    // Dead and Bare: an NPC without a corpse template still counts as killed.
    EXPECT_EQ(PlayerPrefs::GetInt("totalenemieskilled3"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("alive_1_dead3", -1), 0);
}
