// Terminals in the chain's scene: the player walks up, taps the typing button and watches the
// cut-in; the chain moves on when it ends.
#include "game/world/DisableTrigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "kits/minimap/MinimapMarker.h"
#include "tests/game/mission/CheckPointControllerFixture.h"

namespace {

using cptest::ChainScene;
using engine::GameObject;
using engine::Vector3;

// Plain pointers to objects that the scene holds. The position is read through the trigger, so
// at() needs a trigger that still exists.
struct Terminal {
    DisableTrigger* trigger = nullptr;
    GameObject* camSpot = nullptr;
    GameObject* figureSpot = nullptr;
    minimap::MinimapMarker* marker = nullptr;
    Vector3 at() const { return trigger->transform().position(); }
};

// Builds the object switched off, fills in the trigger's fields and switches it on last, so the
// component starts with its kind, times and spots in place.
Terminal MakeTerminal(const std::string& name, const Vector3& at, ComputerType type) {
    Terminal t;
    GameObject* go = GameObject::Create(name, false);
    go->transform().SetPosition(at);
    auto* volume = go->AddComponent<engine::BoxCollider>();
    volume->isTrigger = true;
    // Reaches 1.5 to each side of the centre. Terminals 8 apart therefore leave a gap of 5 between
    // their volumes in which the player is in neither.
    volume->size = {3.f, 3.f, 3.f};
    t.marker = go->AddComponent<minimap::MinimapMarker>();
    t.trigger = go->AddComponent<DisableTrigger>();
    t.trigger->type = type;
    // The cut-in lasts 2 seconds: the tests look at 1.8 to find it still running and at 2.1 to
    // find it over.
    t.trigger->anim_time = 2.f;
    // Comes back as the figure animator's "State" value once the cut-in starts.
    t.trigger->animOffset = 4.f;
    t.camSpot = GameObject::Create(name + "Cam");
    // Camera and figure get different places and different turns, so swapping the two spots or
    // skipping a rotation would be noticed.
    t.camSpot->transform().SetPositionAndRotation(at + Vector3{2.f, 2.f, -2.f},
                                                  engine::Euler(10.f, 45.f, 0.f));
    t.figureSpot = GameObject::Create(name + "Figure");
    t.figureSpot->transform().SetPositionAndRotation(at + Vector3{0.f, 0.f, 1.f},
                                                     engine::Euler(0.f, 180.f, 0.f));
    t.trigger->camPos = &t.camSpot->transform();
    t.trigger->charPos = &t.figureSpot->transform();
    go->SetActive(true);
    return t;
}

// The options go to the base constructor, which runs before this class has a body to set them in,
// so a lambda called on the spot builds them.
struct TerminalScene : ChainScene {
    TerminalScene()
        : ChainScene([] {
              cptest::ChainOptions o;
              o.practiceComplete = true;
              return o;
          }()) {}
    // Brings the chain to checkpoint 6 with the welcome confirmed, which is the state each test
    // here starts from.
    void Begin() {
        Start();
        ClickPositive(); // the welcome
        chain->showNext(6, false);
    }
    bool TypingShown() const { return typingButton->activeSelf(); }
    bool Type() { return typingButton->GetComponent<engine::Button>()->Click(); }
    bool InCutIn() const { return figure->activeSelf(); }
};

TEST(DisableTrigger, LastTerminalEnteredIsTypedAtAndTheCutInHandsOutItsCheckpoint) {
    TerminalScene s;
    s.Begin();
    const Vector3 base = cptest::kOpenGround + Vector3{0.f, 0.f, 8.f};
    Terminal first = MakeTerminal("TerminalA", base, ComputerType::camera);
    Terminal second =
        MakeTerminal("TerminalB", base + Vector3{8.f, 0.f, 0.f}, ComputerType::airSupport);
    s.engine.Step();
    // MakeTerminal never sets gc; by the end of the first frame the trigger has found the manager
    // itself.
    EXPECT_EQ(first.trigger->gc.get(), s.manager);

    ASSERT_TRUE(s.WalkTo(first.at()));
    EXPECT_TRUE(s.TypingShown());
    // Entering does two things: it shows the shared typing button and registers this trigger as
    // the one a press will go to.
    EXPECT_EQ(s.menus->triggerr.get(), first.trigger);
    ASSERT_TRUE(s.WalkTo(second.at()));
    // The later entry replaces the earlier one, so one button can serve several terminals.
    EXPECT_EQ(s.menus->triggerr.get(), second.trigger);
    // Halfway between the two in x and 5 in front in z, outside both volumes.
    ASSERT_TRUE(s.WalkTo(base + Vector3{4.f, 0.f, -5.f}));
    EXPECT_FALSE(s.TypingShown()); // leaving hides the button, the registration stays
    EXPECT_EQ(s.menus->triggerr.get(), second.trigger);

    // The button was hidden on leaving, so the player has to walk in again before he can type.
    ASSERT_TRUE(s.WalkTo(second.at()));
    ASSERT_TRUE(s.Type());
    EXPECT_FALSE(s.TypingShown());
    EXPECT_FALSE(s.controls->activeSelf());
    EXPECT_TRUE(s.InCutIn());
    EXPECT_TRUE(s.figureCam->activeSelf());
    // The figure and its camera are placed at the typed terminal's spots, not at those of the
    // first one visited.
    EXPECT_TRUE(engine::ApproxEqual(s.figure->transform().position(),
                                    second.figureSpot->transform().position()));
    EXPECT_TRUE(engine::ApproxEqual(s.figure->transform().rotation(),
                                    second.figureSpot->transform().rotation()));
    EXPECT_TRUE(engine::ApproxEqual(s.figureCam->transform().position(),
                                    second.camSpot->transform().position()));
    EXPECT_TRUE(engine::ApproxEqual(s.figureCam->transform().rotation(),
                                    second.camSpot->transform().rotation()));
    EXPECT_FLOAT_EQ(s.figure->GetComponent<engine::Animator>()->GetFloat("State"), 4.f);
    EXPECT_FALSE(second.marker->isVisible());
    // The marker goes out at the typed terminal alone.
    EXPECT_TRUE(first.marker->isVisible());

    s.engine.RunFor(1.8);
    EXPECT_TRUE(s.InCutIn());
    // The chain must wait for the end of the cut-in; at 1.8 of 2 seconds it still shows 6.
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{6});
    // Takes the total to 2.1 seconds, just past the end.
    s.engine.RunFor(0.3);
    EXPECT_FALSE(s.InCutIn());
    EXPECT_FALSE(s.figureCam->activeSelf());
    EXPECT_TRUE(s.controls->activeSelf());
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{7});
    EXPECT_TRUE(s.ObjectiveDone(4));
    EXPECT_FALSE(second.trigger->gameObject().activeSelf()); // used once
    EXPECT_TRUE(first.trigger->gameObject().activeSelf());
    EXPECT_TRUE(s.NoErrors());
}

// Typed at once its stage is over another way (the hostage taker fell first, or the player
// came back much later): the chain stays on its checkpoint instead of going back to one whose
// stage nothing can end any more; the hacking still completes the terminal's objective.
TEST(DisableTrigger, TypedAtAfterTheChainHasPassedItsCheckpointLeavesTheChainWhereItIs) {
    // Each of these lies beyond checkpoint 6, where Begin() left the chain.
    for (int shown : {7, 8, 12}) {
        SCOPED_TRACE(shown);
        TerminalScene s;
        s.Begin();
        Terminal late = MakeTerminal("Late", cptest::kOpenGround + Vector3{0.f, 0.f, 6.f},
                                     ComputerType::camera);
        ASSERT_TRUE(s.WalkTo(late.at()));
        // The order matters: the player is already in the volume with the button shown when the
        // chain moves on, so the press comes late for the chain but still reaches the terminal.
        s.chain->showNext(shown, false);
        ASSERT_TRUE(s.Type());
        EXPECT_TRUE(s.InCutIn());
        s.engine.RunFor(2.1);
        EXPECT_FALSE(s.InCutIn());
        EXPECT_TRUE(s.controls->activeSelf());
        // A cut-in that handed out its checkpoint regardless would replace the one shown here.
        EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{shown});
        EXPECT_TRUE(s.ObjectiveDone(4)) << "the computer was hacked";
        EXPECT_FALSE(late.trigger->gameObject().activeSelf()); // used once
        EXPECT_TRUE(s.NoErrors());
    }
}

// The cut-in must end by its time and not by its kind, or the player would be left without
// controls.
TEST(DisableTrigger, TerminalOfAnUnknownKindEndsTheCutInAndStaysWithoutACheckpoint) {
    TerminalScene s;
    s.Begin();
    Terminal odd = MakeTerminal("Odd", cptest::kOpenGround + Vector3{0.f, 0.f, 6.f},
                                static_cast<ComputerType>(2));
    ASSERT_TRUE(s.WalkTo(odd.at()));
    ASSERT_TRUE(s.Type());
    EXPECT_TRUE(s.InCutIn());
    s.engine.RunFor(2.1);
    EXPECT_FALSE(s.InCutIn());
    EXPECT_TRUE(s.controls->activeSelf());
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{6});
    // No objective from 1 to 10 is ticked off for a kind that hands out nothing.
    for (int n = 1; n <= 10; ++n)
        EXPECT_FALSE(s.ObjectiveDone(n)) << n;
    // Staying active sets it apart from the known kinds, which switch themselves off after use.
    EXPECT_TRUE(odd.trigger->gameObject().activeSelf());
    EXPECT_TRUE(s.NoErrors());
}

} // namespace
