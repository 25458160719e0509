/*
 * Builds an inactive enemy, clones it through the reflection registry and checks the clone in two
 * stages. The component types are registered before anything is cloned, since the copying works
 * from their registered fields. The first checks run while the clone's behaviours are still
 * disabled, so they see plain copied values. SetMyReady then gives the clone a route and new hit
 * points, and two frames later it must be patrolling.
 */
#include "kits/shooter/NpcComponents.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavComponents.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Registry.h"
#include "kits/shooter/BodyPart.h"
#include "kits/shooter/NpcAI.h"
#include "kits/shooter/NpcAttack.h"
#include "kits/shooter/NpcDamage.h"
#include "kits/shooter/WaypointGroup.h"
#include "tests/kits/shooter/NpcTestScene.h"

namespace {

using engine::GameObject;

// What an enemy spawner does: clone a switched-off NPC template and make the copy ready. The
// copy carries every setting of the template, its references into the template point into the
// copy, the route outside it stays shared, and the set-up switches the copy on.
TEST(NpcComponents, ASpawnedCloneOfAnNpcTemplateKeepsItsSettingsAndPointsIntoItself) {
    engine::Engine engine;
    engine::RegisterNavComponents(engine::Registry::Global());
    shooter::RegisterShooterNpcComponents(engine::Registry::Global());
    npctest::AddFloor();
    // The route sits outside the enemy's hierarchy and no template field refers to it; the clone
    // first gets it through SetMyReady.
    GameObject* routeObject = GameObject::Create("Route");
    auto* route = routeObject->AddComponent<shooter::WaypointGroup>();
    npctest::Child(*routeObject, "Point")->transform().SetPosition({4.f, 0.f, 0.f});

    GameObject* enemy = GameObject::Create("Enemy", false);
    enemy->AddComponent<engine::NavMeshAgent>();
    auto* ai = enemy->AddComponent<shooter::NpcAI>();
    ai->listenRange = 7.f;
    ai->enabled = false;
    auto* damage = enemy->AddComponent<shooter::NpcDamage>();
    damage->hitPoints = 55.f;
    damage->deathState = "Die";
    damage->enabled = false;
    auto* attack = enemy->AddComponent<shooter::NpcAttack>();
    attack->damagePerShot = 4.f;
    attack->enabled = false;
    GameObject* model = npctest::Child(*enemy, "Model");
    GameObject* corpse = npctest::Child(*enemy, "Corpse", false);
    auto* head = npctest::Child(*enemy, "Head")->AddComponent<shooter::BodyPart>();
    head->isHead = true;
    head->multiplier = 3.f;
    head->slowMotionChance = 0.4f;
    // Both references name children of the template itself, which is the case where cloning has to
    // redirect a pointer and not just copy it.
    damage->livingModel = model;
    damage->deadReplacement = corpse;

    GameObject* clone =
        engine::Instantiate(enemy, engine::Vector3{2.f, 0.f, 2.f}, engine::Identity());
    // Activating the object does not start the NPC: the three behaviours carry their own disabled
    // flags over from the template.
    clone->SetActive(true);
    auto* cloneAi = clone->GetComponent<shooter::NpcAI>();
    auto* cloneDamage = clone->GetComponent<shooter::NpcDamage>();
    auto* cloneAttack = clone->GetComponent<shooter::NpcAttack>();
    auto* cloneHead = clone->transform().Find("Head")->GetComponent<shooter::BodyPart>();
    // A component missing from the clone ends the test here, before the checks below dereference
    // it.
    ASSERT_TRUE(cloneAi && cloneDamage && cloneAttack && cloneHead);
    EXPECT_FLOAT_EQ(cloneAi->listenRange, 7.f);
    EXPECT_FLOAT_EQ(cloneDamage->hitPoints, 55.f);
    EXPECT_EQ(cloneDamage->deathState, "Die");
    EXPECT_FLOAT_EQ(cloneAttack->damagePerShot, 4.f);
    EXPECT_TRUE(cloneHead->isHead);
    EXPECT_FLOAT_EQ(cloneHead->multiplier, 3.f);
    EXPECT_FLOAT_EQ(cloneHead->slowMotionChance, 0.4f);
    // Compares addresses: a plain pointer copy would still give the template's `model` and fail
    // here.
    EXPECT_EQ(cloneDamage->livingModel.get(), &clone->transform().Find("Model")->gameObject());
    EXPECT_EQ(cloneDamage->deadReplacement.get(), &clone->transform().Find("Corpse")->gameObject());
    EXPECT_FALSE(cloneAi->enabled);

    // The 120 replaces the copied 55 hit points on the clone only, so the template must still read
    // 55 at the end.
    cloneAi->SetMyReady(route, true, true, false, false, 120.f, 30.f, "Guard", false, "Spawner");
    EXPECT_EQ(cloneAi->waypointGroup.get(), route);
    EXPECT_FLOAT_EQ(cloneDamage->hitPoints, 120.f);
    EXPECT_TRUE(cloneAi->enabled && cloneDamage->enabled && cloneAttack->enabled);
    engine.RunFrames(2);
    EXPECT_EQ(cloneAi->state, shooter::NpcState::Patrol);
    EXPECT_FLOAT_EQ(damage->hitPoints, 55.f); // the template is untouched
    EXPECT_TRUE(engine.log().Errors().empty());
}

} // namespace
