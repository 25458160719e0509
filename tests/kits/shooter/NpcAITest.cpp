#include "kits/shooter/NpcAI.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "kits/shooter/WaypointGroup.h"
#include "tests/kits/shooter/NpcTestScene.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using npctest::AddBlock;
using npctest::AddFloor;
using npctest::AddPlayer;
using npctest::MakeNpc;
using shooter::NpcState;

float Flat(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

shooter::WaypointGroup* AddRoute(const std::vector<Vector3>& points) {
    GameObject* route = GameObject::Create("Route");
    auto* group = route->AddComponent<shooter::WaypointGroup>();
    for (const Vector3& p : points) {
        GameObject* point = npctest::Child(*route, "Point");
        point->transform().SetPosition(p);
    }
    return group;
}

// The player stands behind a wall: the NPC hears him, cannot see him, walks round the wall on
// the nav mesh, halts once it sees him within shooting range and shoots him; when he is gone it
// gives up after its search time and walks back to its post.
TEST(NpcAI, HearsThePlayerHuntsHimRoundTheWallShootsHimAndGoesBackToItsPost) {
    engine::Engine engine;
    AddFloor();
    AddBlock("Wall", {0.f, 1.5f, 0.f}, {10.f, 3.f, 1.f}, false);
    npctest::DamageTarget* player = AddPlayer({0.f, 0.f, 10.f});
    const Vector3 post{0.f, 0.f, -10.f};
    auto npc = MakeNpc(post);
    npc.ai->listenRange = 25.f;
    npc.ai->attackRange = 30.f;
    npc.ai->shootRange = 8.f;
    npc.ai->searchSeconds = 2.f;
    npc.attack->damagePerShot = 7.f;
    npc.attack->fireInterval = 0.5f;
    npc.root->SetActive(true);

    engine.RunFrames(2);
    EXPECT_TRUE(npc.ai->CanHearPlayer());
    EXPECT_FALSE(npc.ai->CanSeePlayer()); // the wall is in the way
    EXPECT_TRUE(npc.ai->attacking);
    EXPECT_EQ(npc.ai->state, NpcState::Hunt);

    float widest = 0.f;
    bool crossedWall = false;
    float distanceAtFirstShot = -1.f;
    bool sawAtFirstShot = false, haltedAtFirstShot = false;
    for (int frame = 0; frame < 60 * 30 && player->hits.size() < 3; ++frame) {
        engine.Step();
        const Vector3 p = npc.root->transform().position();
        widest = std::max(widest, std::abs(p.x));
        if (std::abs(p.x) < 5.f && std::abs(p.z) < 0.5f) crossedWall = true;
        if (distanceAtFirstShot < 0.f && !player->hits.empty()) {
            distanceAtFirstShot = engine::Distance(p, player->transform().position());
            sawAtFirstShot = npc.ai->CanSeePlayer();
            haltedAtFirstShot = npc.agent->isStopped;
        }
    }
    ASSERT_GE(player->hits.size(), 3u);
    EXPECT_FALSE(crossedWall);
    EXPECT_GT(widest, 5.f); // went round the end of the wall
    EXPECT_TRUE(sawAtFirstShot);
    EXPECT_TRUE(haltedAtFirstShot);
    EXPECT_LE(distanceAtFirstShot, 8.f + 0.05f);
    for (const shooter::DamageInfo& hit : player->hits) {
        EXPECT_FLOAT_EQ(hit.amount, 7.f);
        EXPECT_EQ(hit.source, shooter::DamageSource::Bullet);
        EXPECT_FALSE(hit.byPlayer);
        EXPECT_EQ(hit.attacker.get(), npc.root);
    }
    EXPECT_EQ(npc.attack->shotsFired, int(player->hits.size()));

    player->gameObject().SetActive(false);
    engine.RunFor(1.f);
    EXPECT_TRUE(npc.ai->attacking); // still searching
    ASSERT_TRUE(engine.RunUntil(
        [&] {
            return !npc.ai->attacking && npc.ai->state == NpcState::StandWatch &&
                   Flat(npc.root->transform().position(), post) < 0.6f;
        },
        30.0));
    EXPECT_TRUE(engine.log().Errors().empty());
}

// Only a living player is heard; a player without anything that takes damage counts as living,
// also once what took his damage is gone or another has come.
TEST(NpcAI, HearsOnlyALivingPlayer) {
    engine::Engine engine;
    AddFloor();
    npctest::DamageTarget* target = AddPlayer({0.f, 0.f, 5.f});
    GameObject& player = target->gameObject();
    auto npc = MakeNpc({0.f, 0.f, 0.f});
    npc.ai->listenRange = 20.f;
    npc.ai->attackRange = 0.f;
    npc.root->SetActive(true);
    engine.RunFrames(2);
    EXPECT_TRUE(npc.ai->CanHearPlayer());
    target->health = 0.f;
    engine.Step();
    EXPECT_FALSE(npc.ai->CanHearPlayer());
    engine::DestroyImmediate(target);
    engine.Step();
    EXPECT_TRUE(npc.ai->CanHearPlayer());
    player.AddComponent<npctest::DamageTarget>()->health = 0.f;
    engine.Step();
    EXPECT_FALSE(npc.ai->CanHearPlayer());
}

// Looping patrols go round their route; a patrol-once walks it once and keeps watch at the end.
TEST(NpcAI, PatrolsItsRouteRoundOrOnce) {
    for (bool once : {false, true}) {
        SCOPED_TRACE(once ? "patrol once" : "walk on patrol");
        engine::Engine engine;
        AddFloor();
        const std::vector<Vector3> points{{5.f, 0.f, 0.f}, {5.f, 0.f, 5.f}, {0.f, 0.f, 5.f}};
        shooter::WaypointGroup* route = AddRoute(points);
        auto npc = MakeNpc({0.f, 0.f, 0.f});
        npc.ai->waypointGroup = route;
        npc.ai->walkOnPatrol = !once;
        npc.ai->patrolOnce = once;
        npc.root->SetActive(true);

        std::vector<int> visited;
        for (int frame = 0; frame < 60 * 30; ++frame) {
            engine.Step();
            const Vector3 p = npc.root->transform().position();
            for (int i = 0; i < int(points.size()); ++i)
                if (Flat(p, points[i]) < 0.6f && (visited.empty() || visited.back() != i))
                    visited.push_back(i);
        }
        if (once) {
            EXPECT_EQ(visited, (std::vector<int>{0, 1, 2}));
            EXPECT_EQ(npc.ai->state, NpcState::StandWatch);
            EXPECT_LT(Flat(npc.root->transform().position(), points[2]), 0.6f);
        } else {
            ASSERT_GE(visited.size(), 6u);
            for (size_t i = 0; i < visited.size(); ++i)
                EXPECT_EQ(visited[i], int(i % 3)) << "visit " << i;
            EXPECT_EQ(npc.ai->state, NpcState::Patrol);
        }
        EXPECT_FALSE(npc.ai->attacking);
    }
}

// An alarm sends the NPC to where it was raised and, after searching there, back to its post; a
// noise beyond its hearing is ignored; the hunt-player flag (set by security cameras) takes it to
// the player even when it can neither hear nor see him.
TEST(NpcAI, AlarmsNoisesAndTheHuntFlagSendItHunting) {
    engine::Engine engine;
    AddFloor();
    npctest::DamageTarget* player = AddPlayer({15.f, 0.f, -15.f});
    const Vector3 post{0.f, 0.f, 0.f};
    auto npc = MakeNpc(post);
    npc.ai->listenRange = 3.f;
    npc.ai->attackRange = 0.f;
    npc.ai->searchSeconds = 1.f;
    npc.root->SetActive(true);
    engine.RunFrames(2);
    EXPECT_FALSE(npc.ai->attacking);

    npc.ai->HearNoise({10.f, 0.f, 0.f});
    engine.Step();
    EXPECT_FALSE(npc.ai->attacking);

    const Vector3 alarm{8.f, 0.f, 8.f};
    npc.ai->Alert(alarm);
    EXPECT_TRUE(npc.ai->attacking);
    ASSERT_TRUE(engine.RunUntil(
        [&] { return Flat(npc.root->transform().position(), alarm) < 2.5f; }, 20.0));
    ASSERT_TRUE(engine.RunUntil(
        [&] { return !npc.ai->attacking && Flat(npc.root->transform().position(), post) < 0.6f; },
        30.0));

    npc.ai->huntPlayer = true;
    const Vector3 playerAt = player->transform().position();
    const float before = Flat(npc.root->transform().position(), playerAt);
    engine.RunFor(0.5);
    EXPECT_TRUE(npc.ai->attacking);
    EXPECT_FALSE(npc.ai->CanHearPlayer());
    EXPECT_FALSE(npc.ai->CanSeePlayer());
    EXPECT_LT(Flat(npc.root->transform().position(), playerAt), before - 1.f);
    ASSERT_TRUE(engine.RunUntil(
        [&] { return Flat(npc.root->transform().position(), playerAt) < 3.f; }, 30.0));
    EXPECT_TRUE(npc.ai->attacking);
}

// A spawner's set-up: the route, the four flags and the hit points are set and the three
// components switched on; the AI then starts, and its after-set-up hook runs once, after the
// kit has picked the NPC's first state, and may replace the hit points (difficulty).
class SetupProbe : public shooter::NpcAI {
public:
    int afterSetupCalls = 0;
    NpcState stateAtHook = NpcState::Dead;
    float hitPointsAtHook = -1.f;

protected:
    void OnAfterSetup() override {
        ++afterSetupCalls;
        stateAtHook = state;
        auto* damage = GetComponent<shooter::NpcDamage>();
        hitPointsAtHook = damage->hitPoints;
        damage->hitPoints = 42.f;
    }
};

TEST(NpcAI, SetMyReadyConfiguresAndSwitchesOnTheNpcThenTheHookRunsOnce) {
    engine::Engine engine;
    AddFloor();
    shooter::WaypointGroup* route = AddRoute({{5.f, 0.f, 0.f}, {5.f, 0.f, 5.f}});
    auto npc = MakeNpc<SetupProbe>({0.f, 0.f, 0.f});
    auto* probe = static_cast<SetupProbe*>(npc.ai);
    npc.ai->enabled = false;
    npc.damage->enabled = false;
    npc.attack->enabled = false;
    npc.attack->damagePerShot = 9.f;
    npc.root->SetActive(true);
    engine.RunFrames(3);
    EXPECT_EQ(probe->afterSetupCalls, 0); // a switched-off AI has not started
    npctest::Shoot(npc.body->gameObject(), 30.f);
    EXPECT_FLOAT_EQ(npc.damage->hitPoints, 100.f); // a switched-off damage component takes none

    npc.ai->SetMyReady(route, true, false, true, false, 250.f, 12.f, "Guard", true, "Spawner7");
    EXPECT_EQ(npc.ai->waypointGroup.get(), route);
    EXPECT_TRUE(npc.ai->walkOnPatrol);
    EXPECT_FALSE(npc.ai->standWatch);
    EXPECT_TRUE(npc.ai->huntPlayer);
    EXPECT_FALSE(npc.ai->patrolOnce);
    EXPECT_FLOAT_EQ(npc.damage->hitPoints, 250.f);
    EXPECT_TRUE(npc.ai->enabled);
    EXPECT_TRUE(npc.damage->enabled);
    EXPECT_TRUE(npc.attack->enabled);
    EXPECT_FLOAT_EQ(npc.attack->damagePerShot, 9.f); // the damage argument is not used

    engine.RunFrames(2);
    EXPECT_EQ(probe->afterSetupCalls, 1);
    EXPECT_EQ(probe->stateAtHook, NpcState::Patrol);
    EXPECT_FLOAT_EQ(probe->hitPointsAtHook, 250.f);
    EXPECT_FLOAT_EQ(npc.damage->hitPoints, 42.f);

    // Orders given to a running NPC take effect at once; the hook does not run again.
    npc.ai->SetMyReady(nullptr, false, true, false, false, 60.f, 0.f, "", false, "");
    EXPECT_EQ(npc.ai->state, NpcState::StandWatch);
    engine.RunFor(1.0);
    EXPECT_EQ(probe->afterSetupCalls, 1);
    EXPECT_FLOAT_EQ(npc.damage->hitPoints, 60.f);
}

} // namespace
