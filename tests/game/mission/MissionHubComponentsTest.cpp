// Registration: scene files and Instantiate know the hub's components and their fields.
#include "game/mission/MissionHubComponents.h"

#include <gtest/gtest.h>
#include "engine/core/Engine.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Registry.h"
#include "game/world/EnemySpawner.h"
#include "game/world/EnemySpawnersController.h"
#include "tests/game/mission/myGameManagerFixture.h"

// Registration is checked in two ways: by looking components up by name and asking for their
// factory, and by copying configured components and reading the fields back. The second way
// notices a field that was left out of a registration.
TEST(MissionHubComponents, RegistersEveryComponentAndCopiesTheirFields) {
    engine::Engine engine;
    hubtest::RegisterAll();
    engine::Registry& r = engine::Registry::Global();
    for (const char* name : {"myGameManager", "InteractionPanel", "EnemySpawnersController",
                             "EnemySpawner", "MyNPCController", "AiNameSetter",
                             "OnTriggerNpcActivator", "PlayerActivator", "ActivationController"}) {
        // Puts the component's name into a failure message, since the checks in the loop are
        // otherwise the same for nine names.
        SCOPED_TRACE(name);
        const engine::TypeEntry* entry = r.Find(name);
        ASSERT_NE(entry, nullptr);
        EXPECT_NE(entry->factory, nullptr);
    }
    EXPECT_NE(
        r.FindMethod(*engine::GameObject::Create("Holder")->AddComponent<EnemySpawnersController>(),
                     "InitEnemies"),
        nullptr);

    // A copied area keeps its list (references outside the copy stay as they are).
    engine::GameObject* npc = engine::GameObject::Create("Npc", false);
    engine::GameObject* area = engine::GameObject::Create("Area", false);
    auto* controller = area->AddComponent<EnemySpawnersController>();
    // The NPC has no parent and so lies outside the area being copied, which is why the copy must
    // list the same object and not a duplicate.
    controller->spawners = {npc};
    controller->timeOffset = 0.75f;
    auto* copy = engine::Instantiate(controller);
    EXPECT_EQ(copy->spawners.size(), 1u);
    EXPECT_EQ(copy->spawners[0], npc);
    EXPECT_EQ(copy->timeOffset, 0.75f);

    // The manager's nested records go through reflection too.
    engine::GameObject* managerObject = engine::GameObject::Create("Manager", false);
    auto* manager = managerObject->AddComponent<myGameManager>();
    // The values differ from what an empty record would plausibly hold, so a record that was
    // created but not filled is noticed.
    manager->objectives = {hubtest::Objective(5, "Grab the rifle", true)};
    // The first member stays null and the second is read back as assets below.
    manager->missions = {{nullptr, npc}};
    auto* managerCopy = engine::Instantiate(manager);
    // Fatal, because the following lines index the copied list.
    ASSERT_EQ(managerCopy->objectives.size(), 1u);
    EXPECT_EQ(managerCopy->objectives[0].index, 5);
    EXPECT_EQ(managerCopy->objectives[0].description, "Grab the rifle");
    EXPECT_TRUE(managerCopy->objectives[0].spawnEnemy);
    EXPECT_EQ(managerCopy->missions.at(0).assets, npc);
}
