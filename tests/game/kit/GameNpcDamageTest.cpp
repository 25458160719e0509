// The game's NPC death hook in the chain's scene, the NPCs killed by the player's shots.
#include "game/kit/GameNpcDamage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "engine/anim/Animator.h"
#include "tests/game/kit/KitHookScene.h"
#include "tests/game/mission/CheckPointControllerFixture.h"

namespace {

using cptest::ChainScene;
using engine::Vector3;
using kithook_test::MakeNpc;
using kithook_test::Npc;

const Vector3 kAhead = cptest::kOpenGround + Vector3{0.f, 0.f, 8.f};

// What the world looked like when the death event was raised.
struct AtDeathEvent {
    // Starting values that the checks reject, so a listener that never ran fails the test instead
    // of passing unnoticed.
    bool markerOn = true;
    int32_t kills = -1, sniperKills = -1, practiceKills = -1;
};

// The listener copies the marker and the tallies while the death event is being raised, so the
// checks prove the hook had finished with them before listeners run, not merely by the end of the
// step.
TEST(GameNpcDamage, DeathHookRunsMarkerKillTallySniperTallyKindThenTheDeathEvent) {
    struct Case {
        const char* name;
        EnemyType type;
        bool hitBySniperEnemy;
        int32_t sniperKills, practiceKills;
    };
    const Case cases[] = {
        {"sniper on the balcony", EnemyType::Sniper, true, 1, 0},
        {"soldier on the balcony", EnemyType::Soldier, true, 1, 0}, // the flag decides
        {"sniper elsewhere", EnemyType::Sniper, false, 0, 0},
        {"practice enemy", EnemyType::Practice, false, 0, 1},
        {"dog", EnemyType::Dog, false, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A fresh scene per case keeps the tallies from adding up; each case expects exactly one
        // kill.
        ChainScene s;
        s.Start();
        ASSERT_TRUE(s.Draw(1));
        AtDeathEvent seen;
        Npc npc = MakeNpc("Enemy", kAhead, k.type, [&](Npc& n) {
            n.damage->hitBySniperEnemy = k.hitBySniperEnemy;
            // The marker is captured by value as a Ref because the listener runs at the death,
            // long after this setup callback has returned. The scene and the snapshot are captured
            // by reference and must outlive the NPC's death.
            n.damage->onDeath.AddListener([&, marker = engine::Ref<engine::GameObject>(n.marker)] {
                seen = {marker->activeSelf(), s.hud->killedEnemy, s.chain->killed,
                        s.chain->prkilled};
            });
        });
        s.engine.Step();
        ASSERT_TRUE(s.ShootAt(npc.aimPoint()));
        ASSERT_TRUE(npc.damage->isDead);
        EXPECT_FALSE(seen.markerOn);
        EXPECT_TRUE(npc.nameTag->activeSelf()); // only child 1 goes
        EXPECT_EQ(seen.kills, 1);
        EXPECT_EQ(seen.sniperKills, k.sniperKills);
        EXPECT_EQ(seen.practiceKills, k.practiceKills);
        // A single kill, even of the practice enemy, leaves the chain at its first checkpoint.
        EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{0});
        EXPECT_TRUE(s.NoErrors());
    }
}

// The marker is the child at index 1, which an NPC with a single child lacks. The hook must skip
// that step, leave child 0 active and still count the kill.
TEST(GameNpcDamage, NpcWithFewerThanTwoChildrenDiesWithoutTouchingAny) {
    ChainScene s;
    s.Start();
    engine::GameObject* go = engine::GameObject::Create("Lone", false);
    auto* damage = go->AddComponent<GameNpcDamage>();
    engine::GameObject* only = engine::GameObject::Create("OnlyChild");
    only->transform().SetParent(&go->transform(), false);
    go->SetActive(true);
    shooter::DamageInfo hit;
    hit.amount = 200.f;
    damage->ApplyDamage(hit);
    EXPECT_TRUE(damage->isDead);
    EXPECT_TRUE(only->activeSelf());
    EXPECT_EQ(s.hud->killedEnemy, 1);
    EXPECT_TRUE(s.NoErrors());
}

// The hostage takers: the fade starts at the death and the rescue follows 1.3 s later, even when
// the NPC is replaced by its corpse at once and its own corpse phase is shorter than that.
TEST(GameNpcDamage, VillainAndCaptainVillainRescuesFollowTheFadeAfterOnePointThreeSeconds) {
    struct Case {
        EnemyType type;
        int next;
    };
    // The chain is put one checkpoint before the expected one, so the villain's rescue moves it
    // from 7 to 8 and the captain villain's from 11 to 12.
    for (const Case& k : {Case{EnemyType::Villain, 8}, Case{EnemyType::CaptainVillain, 12}}) {
        SCOPED_TRACE(k.next);
        cptest::ChainOptions options;
        options.practiceComplete = true;
        ChainScene s(options);
        s.Start();
        s.ClickPositive(); // the welcome
        ASSERT_TRUE(s.Draw(1));
        s.chain->showNext(k.next - 1, false);
        Npc npc =
            MakeNpc("HostageTaker", kAhead, k.type, [](Npc& n) { n.damage->corpseSeconds = 0.f; });
        // The raw pointer in npc can't tell that its object was destroyed; this Ref turns false
        // then, which the last check needs.
        const engine::Ref<engine::GameObject> body(npc.root);
        s.engine.Step();
        ASSERT_TRUE(s.ShootAt(npc.aimPoint())); // 0.2 s pass in there
        ASSERT_TRUE(npc.damage->isDead);
        EXPECT_NE(npc.damage->corpse, nullptr); // the corpse is there at once
        EXPECT_TRUE(s.FadePlaying());
        // With the 0.2 s spent in the shot this makes about 1.1 s, still short of 1.3, so neither
        // the chain nor the hostage may have changed.
        s.engine.RunFor(0.9);
        EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{k.next - 1});
        EXPECT_TRUE(s.hostage->activeSelf());
        // Now about 1.4 s after the shot, just past the delay.
        s.engine.RunFor(0.3);
        EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{k.next});
        // The objective number trails the checkpoint by three: 5 for the villain, 9 for the
        // captain villain.
        EXPECT_TRUE(s.ObjectiveDone(k.next - 3));
        auto* captain = s.captain->GetComponent<engine::Animator>();
        // Only the villain's rescue swaps the hostage for the companion and takes the captain out
        // of Idle; the other one must leave both as they were.
        if (k.type == EnemyType::Villain) {
            EXPECT_TRUE(s.companion->activeSelf());
            EXPECT_FALSE(s.hostage->activeSelf());
            EXPECT_FALSE(captain->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
        } else {
            EXPECT_FALSE(s.companion->activeSelf());
            EXPECT_TRUE(captain->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
        }
        s.engine.RunFor(2.0);
        EXPECT_FALSE(body); // gone once the rescue has run
        EXPECT_TRUE(s.NoErrors());
    }
}

} // namespace
