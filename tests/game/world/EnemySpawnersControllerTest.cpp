// Enemy areas: activation and deactivation passes, one NPC per timeOffset, attacking NPCs left in
// play, killed NPCs skipped, the player's trigger volume starting the passes.
#include "game/world/EnemySpawnersController.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "kits/shooter/NpcAI.h"

using engine::GameObject;

namespace {

// An area with its NPCs. The references in npcs turn null when an NPC is destroyed, so the tests
// can still ask about it afterwards.
struct Area {
    engine::Engine engine;
    EnemySpawnersController* area = nullptr;
    std::vector<engine::Ref<GameObject>> npcs;

    // `count` NPCs carrying a (switched off) NPC mind, all active or all parked.
    Area(int count, float timeOffset, bool active) {
        area = GameObject::Create("Area")->AddComponent<EnemySpawnersController>();
        area->timeOffset = timeOffset;
        for (int i = 0; i < count; ++i) {
            // Named by index and added to both lists in the same order, so npcs[i] is also the
            // i-th entry a pass visits.
            GameObject* npc = GameObject::Create("Npc" + std::to_string(i), false);
            npc->AddComponent<shooter::NpcAI>()->enabled = false; // keeps `attacking` as set
            npc->SetActive(active);
            npcs.push_back(npc);
            area->spawners.push_back(npc);
        }
    }
    int Active() const {
        int n = 0;
        for (const auto& npc : npcs) // killed ones (destroyed) count as parked
            n += npc && npc->activeSelf() ? 1 : 0;
        return n;
    }
    // The area has no collider here, so the tests hand this one to its trigger callbacks directly
    // and no physics is involved.
    static engine::Collider& Visitor(const std::string& tag) {
        GameObject* go = GameObject::Create("Visitor" + tag);
        go->tag = tag;
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        return *box;
    }
};

} // namespace

// With 0.5 seconds between steps the NPCs wake at 0, 0.5 and 1.0. The checks at 0.25, 0.75 and
// 1.25 lie midway, so a frame more or less does not change the result.
TEST(EnemySpawnersController, ActivationPassWakesOneNpcPerTimeOffset) {
    Area a(3, 0.5f, false);
    a.engine.Step();
    a.area->InitEnemies();
    EXPECT_EQ(a.Active(), 1) << "the first NPC comes at once";
    EXPECT_TRUE(a.npcs[0]->activeSelf());
    a.engine.RunFor(0.25);
    EXPECT_EQ(a.Active(), 1);
    a.engine.RunFor(0.5);
    EXPECT_EQ(a.Active(), 2);
    EXPECT_TRUE(a.npcs[1]->activeSelf());
    a.engine.RunFor(0.5);
    EXPECT_EQ(a.Active(), 3);
}

// A wait of zero still gives up the rest of the frame, so the NPCs never all appear at once.
TEST(EnemySpawnersController, ZeroTimeOffsetStillTakesOneFramePerNpc) {
    Area a(3, 0.f, false);
    a.engine.Step();
    a.area->InitEnemies();
    EXPECT_EQ(a.Active(), 1);
    a.engine.Step();
    EXPECT_EQ(a.Active(), 2);
    a.engine.Step();
    EXPECT_EQ(a.Active(), 3);
}

TEST(EnemySpawnersController, DeactivationPassLeavesAttackingNpcsActive) {
    Area a(3, 0.5f, true);
    // The middle one attacks, so the pass has to get past it to reach the last.
    a.npcs[1]->GetComponent<shooter::NpcAI>()->attacking = true;
    engine::Collider& player = Area::Visitor("Player");
    a.engine.Step();

    // Npc0 is parked at once, Npc1 is passed over at 0.5 and Npc2 follows at 1.0. If skipping cost
    // no time, Npc2 would already be gone at 0.75.
    engine::BehaviourAccess::TriggerExit(*a.area, player);
    EXPECT_FALSE(a.npcs[0]->activeSelf());
    EXPECT_TRUE(a.npcs[2]->activeSelf());
    a.engine.RunFor(0.75); // the attacking one's step passes too, a full timeOffset
    EXPECT_TRUE(a.npcs[2]->activeSelf()) << "the wait follows every NPC, parked or not";
    a.engine.RunFor(0.5);
    EXPECT_FALSE(a.npcs[2]->activeSelf());
    EXPECT_TRUE(a.npcs[1]->activeSelf());
}

TEST(EnemySpawnersController, OnlyThePlayerStartsPassesAndPassesRunSideBySide) {
    Area a(2, 0.5f, false);
    engine::Collider& player = Area::Visitor("Player");
    engine::Collider& other = Area::Visitor("Untagged");
    a.engine.Step();

    engine::BehaviourAccess::TriggerEnter(*a.area, other);
    // Long enough for both NPCs to wake if the wrong tag had started a pass.
    a.engine.RunFor(1.5);
    EXPECT_EQ(a.Active(), 0);

    // In, out and in again quickly: three passes side by side, none cancels another.
    engine::BehaviourAccess::TriggerEnter(*a.area, player);
    EXPECT_TRUE(a.npcs[0]->activeSelf());
    engine::BehaviourAccess::TriggerExit(*a.area, player);
    EXPECT_FALSE(a.npcs[0]->activeSelf());
    engine::BehaviourAccess::TriggerEnter(*a.area, player);
    EXPECT_TRUE(a.npcs[0]->activeSelf());
    // All three passes reach Npc1 at about 0.5 seconds. The last one started has the final word,
    // so it ends up awake.
    a.engine.RunFor(0.6); // in start order: wake, park, wake Npc1
    EXPECT_TRUE(a.npcs[1]->activeSelf());
    a.engine.RunFor(1.0);
    EXPECT_EQ(a.Active(), 2);
}

TEST(EnemySpawnersController, KilledNpcsAreSkippedWithoutLosingThePace) {
    Area a(3, 0.5f, false);
    // The entry in the area's list stays and now refers to nothing; a pass has to check for that
    // before using it.
    engine::Destroy(a.npcs[1]);
    a.engine.Step();
    a.area->InitEnemies();
    // Npc1's empty step falls at 0.5 and Npc2's at 1.0, so at 0.75 Npc2 must still be parked.
    a.engine.RunFor(0.75);
    EXPECT_FALSE(a.npcs[2]->activeSelf()) << "the killed NPC's step keeps the pace";
    a.engine.RunFor(0.5);
    EXPECT_TRUE(a.npcs[2]->activeSelf());
    EXPECT_TRUE(a.npcs[0]->activeSelf());
    // The parking pass meets the same gap; its last step comes at 1.0, well within the 1.5
    // seconds.
    a.area->StartCoroutine(a.area->WaitBeforedestroyEnemy());
    a.engine.RunFor(1.5);
    EXPECT_EQ(a.Active(), 0);
    EXPECT_TRUE(a.engine.log().Errors().empty());
}

TEST(EnemySpawnersController, APassEndsAfterTheWaitOfItsLastEntry) {
    for (int count : {0, 2}) {
        SCOPED_TRACE(count);
        Area a(count, 0.5f, false);
        a.engine.Step();
        // Started by hand instead of through the trigger, to get handles that tell when each pass
        // is over.
        const engine::Coroutine up = a.area->StartCoroutine(a.area->WaitBeforeInstanitiateEnemy());
        const engine::Coroutine down = a.area->StartCoroutine(a.area->WaitBeforedestroyEnemy());
        if (count == 0) {
            EXPECT_FALSE(up.IsRunning()) << "an empty list ends at once";
            EXPECT_FALSE(down.IsRunning());
            continue;
        }
        // With two entries the last NPC is handled at 0.5 but its wait runs until 1.0. The pass is
        // therefore still running at 0.75 and over at 1.25.
        a.engine.RunFor(0.75);
        EXPECT_TRUE(up.IsRunning());
        a.engine.RunFor(0.5);
        EXPECT_FALSE(up.IsRunning());
        EXPECT_FALSE(down.IsRunning());
    }
}

TEST(EnemySpawnersController, APassEndsWhenTheAreaIsSwitchedOff) {
    Area a(3, 0.5f, false);
    a.engine.Step();
    a.area->InitEnemies();
    // The pass belongs to the area's object and stops with it. The NPCs are not its children, so
    // Npc0, woken at once, stays active.
    a.area->gameObject().SetActive(false);
    // Twice the time the pass would have needed to reach the last NPC.
    a.engine.RunFor(2.0);
    EXPECT_EQ(a.Active(), 1);
}
