// Zone changers and edge-climb volumes, walked through by the player in the chain's scene.
#include "game/world/ZoneChanger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/EdgeClimbTriggerActivate.h"
#include "tests/game/mission/CheckPointControllerFixture.h"

namespace {

using cptest::ChainScene;
using engine::GameObject;
using engine::Vector3;

// Returned inactive, so the caller can add a component and set its fields or listeners before
// SetActive(true). The trigger is a 3 m cube and reaches 1.5 m from its centre on each axis.
GameObject* Volume(const std::string& name, const Vector3& at) {
    GameObject* go = GameObject::Create(name, false);
    go->transform().SetPosition(at);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {3.f, 3.f, 3.f};
    return go;
}

// A kinematic crate (anything but the player) that appears 10 m aside and is moved into `at`.
GameObject* MoveCrateInto(const Vector3& at) {
    GameObject* crate = GameObject::Create("Crate", false);
    crate->transform().SetPosition(at + Vector3{10.f, 0.f, 0.f});
    crate->AddComponent<engine::BoxCollider>();
    crate->AddComponent<engine::Rigidbody>()->isKinematic = true;
    crate->SetActive(true);
    // The crate is moved only once it is active, so it arrives in the volume rather than appearing
    // there. No engine time runs in here; callers run the engine before they check for a reaction.
    crate->transform().SetPosition(at);
    return crate;
}

TEST(ZoneChanger, PlayerEnteringAndLeavingRaisesTheZonesActionsOnce) {
    ChainScene s;
    s.Start();
    const Vector3 at = cptest::kOpenGround + Vector3{0.f, 0.f, 8.f};
    GameObject* go = Volume("Zone", at);
    auto* zone = go->AddComponent<ZoneChanger>();
    std::vector<std::string> raised;
    // Both listeners append to one list, so the comparisons below check order and count together:
    // a second "enter" while the player stays would fail them.
    zone->OnEnter.AddListener([&] { raised.push_back("enter"); });
    zone->OnExit.AddListener([&] { raised.push_back("exit"); });
    go->SetActive(true);

    ASSERT_TRUE(s.WalkTo(at));
    EXPECT_EQ(raised, std::vector<std::string>{"enter"});
    s.engine.RunFor(0.5); // staying raises nothing
    // 6 m from the centre is 4.5 m past the zone's face, so the player is well clear of it.
    ASSERT_TRUE(s.WalkTo(at + Vector3{0.f, 0.f, 6.f}));
    EXPECT_EQ(raised, (std::vector<std::string>{"enter", "exit"}));

    // Something other than the player passes unnoticed.
    MoveCrateInto(at);
    s.engine.RunFor(0.2);
    EXPECT_EQ(raised.size(), 2u);
    EXPECT_TRUE(s.NoErrors());
}

TEST(EdgeClimbTriggerActivate, AnythingEnteringArmsTheClimbVolumeForGood) {
    ChainScene s;
    s.Start();
    const Vector3 at = cptest::kOpenGround + Vector3{0.f, 0.f, 8.f};
    GameObject* climb = Volume("ClimbVolume", at + Vector3{0.f, 3.f, 2.f});
    auto* climbBox = climb->GetComponent<engine::BoxCollider>();
    // Only the collider is switched off and the object itself stays active, so the test watches
    // the component's flag.
    climbBox->enabled = false;
    climb->SetActive(true);
    GameObject* arm = Volume("EdgeArm", at);
    arm->AddComponent<EdgeClimbTriggerActivate>()->triggerToActivate = climbBox;
    arm->SetActive(true);
    // A step with nothing moved into the arming volume shows that activating it is not enough to
    // arm the climb.
    s.engine.Step();
    EXPECT_FALSE(climbBox->enabled);

    GameObject* crate = MoveCrateInto(at);
    s.engine.RunFor(0.2);
    EXPECT_TRUE(climbBox->enabled); // not only the player

    // Taking the crate out again must not undo the arming.
    crate->transform().SetPosition(at + Vector3{10.f, 0.f, 0.f});
    s.engine.RunFor(0.2);
    EXPECT_TRUE(climbBox->enabled);
    EXPECT_TRUE(s.NoErrors());
}

} // namespace
