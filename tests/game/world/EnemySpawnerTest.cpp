// Spawn points: one enemy per spawn point, placed at the point as a root object and made ready
// with the point's orders; a patrolling enemy without a route is logged and not spawned.
#include "game/world/EnemySpawner.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "kits/shooter/NpcAI.h"
#include "kits/shooter/NpcDamage.h"
#include "kits/shooter/WaypointGroup.h"
#include "tests/game/mission/myGameManagerFixture.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Looked for as part of a line, so whatever the log puts around it does not matter.
const char* kNoRoute = "Enemy Type is patrolling so you should assign Waypoints group.";

// A template enemy and one spawn point that is still switched off, so each test can set the orders
// before the spawner starts.
struct SpawnScene {
    engine::Engine engine;
    GameObject* enemy = nullptr; // template: root, and the NPC on its first child
    GameObject* point = nullptr;
    EnemySpawner* spawner = nullptr;

    SpawnScene() {
        hubtest::RegisterAll();
        enemy = GameObject::Create("Enemy");
        GameObject* body = GameObject::Create("Body");
        // The NPC has to sit on the first child, because that is where the spawner's set-up looks
        // for it in the clone.
        body->transform().SetParent(&enemy->transform(), false);
        // The template stands still: its parts are switched on by the set-up of each clone.
        body->AddComponent<shooter::NpcAI>()->enabled = false;
        body->AddComponent<shooter::NpcDamage>()->enabled = false;

        GameObject* holder = GameObject::Create("SpawnArea");
        // The parent is moved and turned so that the point's local and world positions differ:
        // local {2, 1, 0} ends up at x of about 6.41 and y of 1. A spawner using the local
        // position would miss.
        holder->transform().SetPosition({5.f, 0.f, 5.f});
        holder->transform().SetEulerAngles({0.f, 45.f, 0.f});
        point = GameObject::Create("SpawnPoint7", false);
        point->transform().SetParent(&holder->transform(), false);
        point->transform().SetLocalPosition({2.f, 1.f, 0.f});
        spawner = point->AddComponent<EnemySpawner>();
        spawner->enemy = enemy;
    }

    // The clones made so far (roots named after the template).
    std::vector<GameObject*> Clones() const {
        std::vector<GameObject*> out;
        // Goes from each NPC mind up to its root. The template has a mind too, but its root is
        // plain "Enemy" and drops out by name.
        for (auto* ai : engine::FindObjectsOfType<shooter::NpcAI>(true)) {
            GameObject& root = ai->transform().root().gameObject();
            if (root.name == "Enemy(Clone)") out.push_back(&root);
        }
        return out;
    }
};

} // namespace

TEST(EnemySpawner, CreatesExactlyOneReadyEnemyAtThePointAsARootObject) {
    SpawnScene s;
    // Needed because walkOnPatrol is set below; without a route the spawner would log an error and
    // create nothing.
    s.spawner->waypoints = GameObject::Create("Route")->AddComponent<shooter::WaypointGroup>();
    s.spawner->walkOnPatrol = true;
    s.spawner->huntPlayer = true;
    s.spawner->hitPoints = 75.f;
    s.spawner->enemyName = "Guard";
    // Kept as a value because the point is moved later on, and the enemy is compared with the old
    // place.
    const Vector3 at = s.point->transform().position();

    s.point->SetActive(true);
    s.engine.Step();
    std::vector<GameObject*> clones = s.Clones();
    ASSERT_EQ(clones.size(), 1u);
    GameObject& clone = *clones[0];
    // Without a parent the enemy is not carried along, nor switched off, with its spawn point.
    EXPECT_EQ(clone.transform().parent(), nullptr);
    EXPECT_TRUE(engine::ApproxEqual(clone.transform().position(), at));
    // The point inherits its parent's 45 degree turn; the enemy takes the position but not that
    // turn.
    EXPECT_TRUE(engine::ApproxEqual(clone.transform().rotation(), engine::Quaternion{1, 0, 0, 0}));

    auto* ai = clone.transform().GetChild(0).gameObject().GetComponent<shooter::NpcAI>();
    EXPECT_EQ(ai->waypointGroup, s.spawner->waypoints);
    EXPECT_TRUE(ai->walkOnPatrol);
    EXPECT_TRUE(ai->huntPlayer);
    // Orders that were not given must arrive as false too, not just the two that were.
    EXPECT_FALSE(ai->standWatch);
    EXPECT_FALSE(ai->patrolOnce);
    EXPECT_TRUE(ai->enabled) << "the set-up switches the NPC on";
    EXPECT_EQ(
        clone.transform().GetChild(0).gameObject().GetComponent<shooter::NpcDamage>()->hitPoints,
        75.f);

    // Moving the point does not move the enemy; switching it off and on spawns no other.
    s.point->transform().SetLocalPosition({50.f, 0.f, 0.f});
    EXPECT_TRUE(engine::ApproxEqual(clone.transform().position(), at));
    // The spawner works once in its life, not once per activation, so this round trip leaves the
    // count at one.
    s.point->SetActive(false);
    s.engine.Step();
    s.point->SetActive(true);
    s.engine.RunFor(0.5);
    EXPECT_EQ(s.Clones().size(), 1u);
}

TEST(EnemySpawner, APatrollingEnemyWithoutARouteIsLoggedAndNotSpawned) {
    const struct {
        const char* what;
        // Mind the order when reading the rows: walkOnPatrol comes before patrolOnce, so the first
        // row sets the second flag.
        bool walkOnPatrol, patrolOnce, standWatch, huntPlayer;
        bool spawns;
    } cases[] = {
        {"patrol once", false, true, false, false, false},
        {"walk on patrol", true, false, false, false, false},
        {"stand watch", false, false, true, false, true},
        {"hunt the player", false, false, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each row, with no route assigned in any of them; the flags alone decide
        // whether an enemy appears.
        SpawnScene s;
        s.spawner->walkOnPatrol = c.walkOnPatrol;
        s.spawner->patrolOnce = c.patrolOnce;
        s.spawner->standWatch = c.standWatch;
        s.spawner->huntPlayer = c.huntPlayer;
        // Taken before the point starts, because a failing spawner destroys it. The reference then
        // compares equal to null, while the plain pointer in the scene would dangle.
        const engine::Ref<GameObject> point(s.point);
        s.point->SetActive(true);
        s.engine.RunFor(0.2);
        EXPECT_EQ(s.Clones().size(), c.spawns ? 1u : 0u);
        EXPECT_EQ(s.engine.log().Contains(kNoRoute), !c.spawns);
        EXPECT_EQ(point == nullptr, !c.spawns) << "the spawn point removes itself";
        if (!c.spawns) {
            const auto errors = s.engine.log().Errors();
            // Exactly one line: the missing route is reported once and causes no follow-up errors.
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(kNoRoute), std::string::npos) << "an error line";
        }
    }
}

TEST(EnemySpawner, ATemplateWithoutAnNpcOnItsFirstChildIsAnErrorNotACrash) {
    SpawnScene s;
    GameObject* plain = GameObject::Create("Crate");
    // The crate has neither a child nor an NPC, so the set-up fails right after cloning.
    s.spawner->enemy = plain;
    s.point->SetActive(true);
    s.engine.Step();
    const auto errors = s.engine.log().Errors();
    ASSERT_EQ(errors.size(), 1u);
    // The line names the step in which the spawner failed.
    EXPECT_NE(errors[0].find("Start"), std::string::npos);
    // One more frame shows that the engine keeps running after the failure.
    s.engine.Step();
}
