// NPC parking volumes: the NPC under an "npcSpawn" volume wakes when that volume touches the
// activator and is parked again when it leaves.
#include "game/world/OnTriggerNpcActivator.h"

#include <gtest/gtest.h>
#include <string>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"

using engine::GameObject;

namespace {
// Calls the activator's trigger callbacks directly, so the checks do not depend on colliders
// overlapping. Volume makes a tagged trigger box and ParkUnder hangs an inactive NPC below it; the
// tag decides whether the activator reacts, and child order decides which NPC it switches.
engine::BoxCollider& Volume(const std::string& name, const std::string& tag) {
    GameObject* go = GameObject::Create(name);
    go->tag = tag;
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    return *box;
}
GameObject* ParkUnder(engine::Collider& volume, const std::string& name) {
    GameObject* npc = GameObject::Create(name, false);
    npc->transform().SetParent(&volume.transform(), false);
    return npc;
}
} // namespace

TEST(OnTriggerNpcActivator, WakesAndParksTheFirstChildOfNpcSpawnVolumes) {
    engine::Engine engine;
    auto* activator =
        Volume("Activator", "Untagged").gameObject().AddComponent<OnTriggerNpcActivator>();
    engine::BoxCollider& parking = Volume("Parking", "npcSpawn");
    GameObject* first = ParkUnder(parking, "Npc");
    GameObject* second = ParkUnder(parking, "Other");
    engine::BoxCollider& stranger = Volume("Stranger", "Player");
    GameObject* strangersChild = ParkUnder(stranger, "Child");
    // A parking volume without children must be passed over on entry and on exit; the error log is
    // checked at the end for both.
    engine::BoxCollider& empty = Volume("EmptyParking", "npcSpawn");
    engine.Step();

    engine::BehaviourAccess::TriggerEnter(*activator, parking);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
    engine::BehaviourAccess::TriggerEnter(*activator, stranger);
    EXPECT_FALSE(strangersChild->activeSelf());
    engine::BehaviourAccess::TriggerEnter(*activator, empty);

    // Looked up by position each time: a new first child is the one parked.
    first->transform().SetSiblingIndex(1);
    // Both children are now awake and second has moved to the front, so the exit must park second
    // and leave first, the one woken earlier, active.
    second->SetActive(true);
    engine::BehaviourAccess::TriggerExit(*activator, parking);
    EXPECT_FALSE(second->activeSelf());
    EXPECT_TRUE(first->activeSelf());
    engine::BehaviourAccess::TriggerExit(*activator, empty);
    EXPECT_TRUE(engine.log().Errors().empty());
}
