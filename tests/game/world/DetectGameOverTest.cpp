// The escape volumes in the chain's scene: a vehicle getting through fails the mission.
#include "game/world/DetectGameOver.h"

#include <gtest/gtest.h>

#include <string>
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/game/mission/CheckPointControllerFixture.h"

namespace {

using cptest::ChainScene;
using engine::GameObject;
using engine::Vector3;

// The gate volume is 10 deep and covers z 395 to 405. A vehicle 4 long, parked at 430, covers 428
// to 432 and so starts clear of it.
const Vector3 kGate{0.f, 0.f, 400.f};
const Vector3 kRoad{0.f, 0.f, 430.f};

// Builds a vehicle on the road, inactive until its tag, collider and body are set. The body is
// kinematic and without gravity, so it stays where a test puts it.
GameObject* MakeVehicle(const std::string& tag) {
    GameObject* go = GameObject::Create("Vehicle" + tag, false);
    go->tag = tag;
    go->transform().SetPosition(kRoad);
    go->AddComponent<engine::BoxCollider>()->size = {2.f, 2.f, 4.f};
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    go->SetActive(true);
    return go;
}

// Moves the vehicle in one jump, with no positions in between, then runs 0.1 seconds so that
// physics can notice the overlap or its end.
void Drive(ChainScene& s, GameObject& vehicle, const Vector3& to) {
    vehicle.transform().SetPosition(to);
    s.engine.RunFor(0.1);
}

// The options must be ready when the base class is constructed, so a lambda called on the spot
// fills them in.
struct GameOverScene : ChainScene {
    GameOverScene()
        : ChainScene([] {
              cptest::ChainOptions o;
              o.practiceComplete = true;
              return o;
          }()) {}
    // Call this once, before making vehicles. The welcome dialog is clicked away first, since
    // otherwise PopupShown() would be true before anything reached the gate.
    void StartWithGate() {
        Start();
        ClickPositive(); // the welcome
        GameObject* gate = GameObject::Create("EscapeGate", false);
        gate->transform().SetPosition(kGate);
        auto* volume = gate->AddComponent<engine::BoxCollider>();
        volume->isTrigger = true;
        volume->size = {10.f, 5.f, 10.f};
        gate->AddComponent<DetectGameOver>();
        gate->SetActive(true);
    }
};

TEST(DetectGameOver, EscapingVehicleShowsMissionFailedAndOkOpensTheFailurePage) {
    struct Case {
        const char* tag;
        const char* instruction;
    };
    // The tag alone selects the instruction text; heading and buttons are the same for both.
    const Case cases[] = {
        {"Jeep", "Military commander has escaped in his jeep."},
        {"heli", "Enemy officials have escaped in helicopter and took all important information "
                 "about the nuclear attacks."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.tag);
        GameOverScene s;
        s.StartWithGate();
        GameObject* vehicle = MakeVehicle(k.tag);
        // One frame on the road without a dialog shows that the later one comes from entering the
        // gate, not from the vehicle's existence.
        s.engine.Step();
        EXPECT_FALSE(s.PopupShown());
        Drive(s, *vehicle, kGate);
        ASSERT_TRUE(s.PopupShown());
        EXPECT_EQ(s.PopupName(), "Objective");
        EXPECT_EQ(s.Heading(), "Mission Failed");
        EXPECT_EQ(s.Instruction(), k.instruction);
        EXPECT_EQ(s.PositiveLabel(), "OK");
        EXPECT_EQ(s.NegativeLabel(), "OK");
        // Showing the dialog does not yet fail the mission; that happens on the positive button.
        EXPECT_FALSE(s.hud->GameFailed);

        ASSERT_TRUE(s.ClickPositive());
        EXPECT_FALSE(s.PopupShown());
        EXPECT_TRUE(s.hud->GameFailed); // the results show the failure page
        EXPECT_TRUE(s.menus->isOpen);
        EXPECT_TRUE(s.GameOverPlaying());
        EXPECT_TRUE(s.NoErrors());
    }
}

// The truck and the player stay in the gate while the jeep arrives, so its entry has to be noticed
// with others already inside.
TEST(DetectGameOver, EveryEntryOfATaggedVehicleAsksAgainAndOtherObjectsPassUnseen) {
    GameOverScene s;
    s.StartWithGate();
    GameObject* truck = MakeVehicle("Untagged");
    Drive(s, *truck, kGate);
    EXPECT_FALSE(s.PopupShown());
    s.MovePlayer(kGate);
    EXPECT_FALSE(s.PopupShown()); // not even the player

    GameObject* jeep = MakeVehicle("Jeep");
    Drive(s, *jeep, kGate);
    ASSERT_TRUE(s.PopupShown());
    // Both buttons read "OK", but only the positive one sets GameFailed.
    ASSERT_TRUE(s.ClickNegative()); // the "OK" without action only hides the dialog
    EXPECT_FALSE(s.hud->GameFailed);
    EXPECT_FALSE(s.PopupShown());
    // The jeep has to leave the volume first; only then does driving back count as a new entry and
    // bring the dialog up again.
    Drive(s, *jeep, kRoad);
    Drive(s, *jeep, kGate);
    EXPECT_TRUE(s.PopupShown());
    EXPECT_TRUE(s.NoErrors());
}

} // namespace
