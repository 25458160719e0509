// Entry reporting: a PlayerActivator tells the ActivationController of whatever touches it.
#include "game/world/PlayerActivator.h"

#include <gtest/gtest.h>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/world/ActivationController.h"

using engine::GameObject;

namespace {
// Replaces ActiveEnemy with a recorder, so the test sees exactly which values PlayerActivator
// sends and in what order. The trigger callbacks are called directly with two colliders, one whose
// object carries the controller and one without.
class RecordingController : public ActivationController {
public:
    std::vector<int> calls;
    void ActiveEnemy(int32_t val) override { calls.push_back(val); }
};
} // namespace

TEST(PlayerActivator, ReportsEntryAsOneAndExitAsZero) {
    engine::Engine engine;
    auto* activator = GameObject::Create("Activator")->AddComponent<PlayerActivator>();
    GameObject* visitor = GameObject::Create("Visitor");
    auto* visitorBox = visitor->AddComponent<engine::BoxCollider>();
    auto* controller = visitor->AddComponent<RecordingController>();
    auto* plainBox = GameObject::Create("Plain")->AddComponent<engine::BoxCollider>();
    engine.Step();

    engine::BehaviourAccess::TriggerEnter(*activator, *visitorBox);
    engine::BehaviourAccess::TriggerEnter(*activator, *plainBox);
    engine::BehaviourAccess::TriggerExit(*activator, *plainBox);
    engine::BehaviourAccess::TriggerExit(*activator, *visitorBox);
    // The plain box's entry and exit fall between the visitor's, so an extra report caused by them
    // would show up between the 1 and the 0.
    EXPECT_EQ(controller->calls, (std::vector<int>{1, 0}));
    EXPECT_TRUE(engine.log().Errors().empty());
}
