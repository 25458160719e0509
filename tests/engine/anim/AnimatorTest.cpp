/*
 * Drives an Animator through a small menu rig and checks what its states, transitions and events
 * do to real game objects. MenuRig builds the objects and a controller, and waking the "UI" object
 * enters the default state. A test then calls Play or sets parameters, advances the engine by
 * frames and reads back the state name, the panel's scale and the active flags. One frame is 1/60
 * s, so expected values follow from frame counts: 6 frames are 0.1 s. Tests that alter a
 * controller already in use call Rebind before they go on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {
// Counts the animation events it receives; knows only "Opened".
class PanelEvents : public Behaviour, public AnimationEventReceiver {
public:
    // String parameters of the accepted events in order of arrival, so both the count and the
    // content can be checked.
    std::vector<std::string> received;
    bool OnAnimationEvent(const AnimationEvent& e) override {
        // Returning false marks the event as not handled. The looping test relies on this: its
        // "Unknown" event must reach this receiver and still be logged as having none.
        if (e.functionName != "Opened") return false;
        received.push_back(e.stringParameter);
        return true;
    }
};

// The in-game menu rig: "UI" carries the animator; "PauseMenu" (inactive, scale 0) is the panel,
// with a "Title" image that appears 0.2 s into the opening.
struct MenuRig {
    AnimatorController* controller;
    Animator* animator;
    GameObject* panel;
    GameObject* title;

    // Builds everything under an inactive "UI", so the animator cannot wake before its controller
    // is assigned. Pass false to leave it asleep and unconfigured, when a test needs to act before
    // the first activation.
    explicit MenuRig(bool configure = true) {
        // Shared by all rigs of the run, which gives each controller its own resource name. Two
        // rigs can then live in one engine, as in the real-time test, without registering under
        // the same key.
        static int count = 0;
        auto c = std::make_unique<AnimatorController>();
        c->AddBool("IsOpen");
        c->AddTrigger("Hit");
        c->AddFloat("Speed");
        c->AddInteger("Pose");
        // The first state added is the one the tests expect as the default. It has no actions, so
        // a waking rig leaves the panel hidden.
        c->AddState("Idle", 1.f, true);
        // Times are seconds from the start of the state, and the last argument of a tween is its
        // duration. The scale is done at 0.25 s while the alpha runs the full 0.5 s: 0.1 s in, the
        // scale is 0.4 and the alpha 0.2.
        c->AddState("OpenPauseMenu", 0.5f)
            .Activate(0.f, "PauseMenu")
            .TweenLocalScale(0.f, "PauseMenu", Vec3::zero, Vec3::one, 0.25f)
            .Activate(0.2f, "PauseMenu/Title")
            .TweenGraphicAlpha(0.f, "PauseMenu/Title", 0.f, 1.f, 0.5f)
            .FireEvent(0.5f, {"Opened", "pause", 0.f, 0});
        // The panel is switched off at the moment its scale reaches zero, halfway through the 0.5
        // s state. Jumping to normalized time 0.5 therefore has to apply both.
        c->AddState("ClosePauseMenu", 0.5f)
            .TweenLocalScale(0.f, "PauseMenu", Vec3::one, Vec3::zero, 0.25f)
            .Deactivate(0.25f, "PauseMenu");
        // The registry takes over the unique_ptr; the rig keeps only a plain pointer, through
        // which tests add transitions and states later.
        controller = Resources::Add("anim/UIController" + std::to_string(++count), std::move(c));

        auto* ui = GameObject::Create("UI", false);
        // The panel is inactive in its own right, not just through its parent, so waking "UI" does
        // not show it.
        panel = GameObject::Create("PauseMenu", false);
        panel->transform().SetParent(&ui->transform(), false);
        panel->transform().SetLocalScale(Vec3::zero);
        panel->AddComponent<CanvasGroup>();
        title = GameObject::Create("Title", false);
        title->transform().SetParent(&panel->transform(), false);
        title->AddComponent<RectTransform>();
        title->AddComponent<Image>();
        animator = ui->AddComponent<Animator>();
        if (configure) Finish();
    }
    // The controller has to be in place before activation, because waking is what enters the
    // default state.
    void Finish() {
        animator->runtimeAnimatorController = controller;
        animator->gameObject().SetActive(true);
    }
    // Name of the current state on layer 0. During a transition this is still the source state,
    // and it is empty when the animator has no controller.
    std::string State() const { return animator->GetCurrentAnimatorStateInfo(0).name; }
    // Reading x is enough because the tweens and the tests scale the three axes alike.
    float Scale() const { return panel->transform().localScale().x; }
};
} // namespace

TEST(Animator, PanelStatesShowAndHideTheirPanel) {
    Engine engine;
    MenuRig rig;
    auto* events = rig.animator->gameObject().AddComponent<PanelEvents>();
    EXPECT_EQ(rig.State(), "Idle"); // the default state, entered when the animator woke
    EXPECT_FALSE(rig.panel->activeSelf());

    rig.animator->Play("OpenPauseMenu");
    // The actions at time 0 apply at once: shown, at scale 0.
    EXPECT_TRUE(rig.panel->activeSelf());
    EXPECT_FLOAT_EQ(rig.Scale(), 0.f);
    EXPECT_FALSE(rig.title->activeSelf());

    engine.RunFrames(6); // 0.1 s
    // 0.1 s of a 0.25 s tween from 0 to 1 gives 0.4, so the tween is linear.
    EXPECT_NEAR(rig.Scale(), 0.4f, 1e-4f);
    EXPECT_FALSE(rig.title->activeSelf());
    engine.RunFrames(10); // 0.267 s
    // 16 frames are past both the 0.2 s activation of the title and the 0.25 s end of the scale
    // tween, but short of the event at 0.5 s.
    EXPECT_TRUE(rig.title->activeSelf());
    EXPECT_FLOAT_EQ(rig.Scale(), 1.f);
    // The fade counts from the start of the state, not from the title's activation: 0.267 s of 0.5
    // s gives 0.533. It advanced while the title was still inactive.
    EXPECT_NEAR(rig.title->GetComponent<Image>()->color.a, 16.f / 60.f / 0.5f, 1e-4f);
    EXPECT_TRUE(events->received.empty());

    // 46 frames in total are 0.767 s, a normalized time of 1.53 in a state of 0.5 s.
    engine.RunFrames(30); // past the end: held, event fired once, tweens done
    EXPECT_EQ(events->received, (std::vector<std::string>{"pause"}));
    EXPECT_FLOAT_EQ(rig.title->GetComponent<Image>()->color.a, 1.f);
    const AnimatorStateInfo info = rig.animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("OpenPauseMenu"));
    // A state answers to its bare name and to the name prefixed with its layer.
    EXPECT_TRUE(info.IsName("Base Layer.OpenPauseMenu"));
    EXPECT_GT(info.normalizedTime, 1.5f); // keeps growing past the end
    EXPECT_FLOAT_EQ(info.length, 0.5f);

    // Once a tween is done the property is the game's again.
    rig.panel->transform().SetLocalScale(Vector3(2.f));
    engine.Step();
    EXPECT_FLOAT_EQ(rig.Scale(), 2.f);

    // The closing tween starts from its own value of one, not from the scale of 2 set above. After
    // 0.2 s of 0.25 s it has 0.2 left.
    rig.animator->Play("ClosePauseMenu");
    engine.RunFrames(12); // 0.2 s
    EXPECT_TRUE(rig.panel->activeSelf());
    EXPECT_NEAR(rig.Scale(), 0.2f, 1e-4f);
    // 18 frames are 0.3 s, past the deactivation at 0.25 s.
    engine.RunFrames(6);
    EXPECT_FALSE(rig.panel->activeSelf());
    EXPECT_FLOAT_EQ(rig.Scale(), 0.f);
}

// Two rigs in one engine see the same frames and differ only in update mode, so a difference
// between them comes from the clock each follows.
TEST(Animator, MenusAnimateInRealTimeWhileTheGameIsSlowed) {
    Engine engine;
    MenuRig scaled, unscaled;
    unscaled.animator->updateMode = AnimatorUpdateMode::UnscaledTime;
    Time::SetTimeScale(0.0001f);
    scaled.animator->Play("OpenPauseMenu");
    unscaled.animator->Play("OpenPauseMenu");
    // 0.3 s of real time completes the 0.25 s scale tween and passes the title's 0.2 s activation.
    // The scaled rig has seen only 0.00003 s, a scale of about 0.00012.
    engine.RunFor(0.3);
    EXPECT_FLOAT_EQ(unscaled.Scale(), 1.f);
    EXPECT_TRUE(unscaled.title->activeSelf());
    EXPECT_LT(scaled.Scale(), 1e-3f);
    EXPECT_FALSE(scaled.title->activeSelf());
}

TEST(Animator, SpeedScalesAndZeroFreezes) {
    Engine engine;
    MenuRig rig;
    rig.animator->Play("OpenPauseMenu");
    // Play has already applied the actions at time 0, so the panel is shown at scale 0 and then
    // holds there for the whole second.
    rig.animator->speed = 0.f;
    engine.RunFor(1.0);
    EXPECT_FLOAT_EQ(rig.Scale(), 0.f);
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
    rig.animator->speed = 2.f;
    // 6 frames at double speed are 0.2 s of state time, and 0.2 / 0.25 is 0.8. The second spent
    // frozen is not caught up.
    engine.RunFrames(6);
    EXPECT_NEAR(rig.Scale(), 0.8f, 1e-4f);
}

TEST(Animator, PlayJumpsKeepsOrRestarts) {
    Engine engine;
    MenuRig rig;
    rig.animator->Play("OpenPauseMenu");
    engine.RunFrames(6);
    // Jumping halfway into the closing state applies everything up to there.
    rig.animator->Play("ClosePauseMenu", -1, 0.5f);
    EXPECT_EQ(rig.State(), "ClosePauseMenu");
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_FALSE(rig.panel->activeSelf());
    EXPECT_FLOAT_EQ(rig.Scale(), 0.f);

    rig.animator->Play("OpenPauseMenu");
    engine.RunFrames(6);
    rig.animator->Play("OpenPauseMenu"); // already playing: goes on
    // 0.1 s of 0.5 s is 0.2. A restart would have put this back to 0.
    EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-4f);
    rig.animator->Play("OpenPauseMenu", 0, 0.f); // explicit time: restarts
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
    EXPECT_FLOAT_EQ(rig.Scale(), 0.f);

    // Unknown states and layers are reported once and change nothing.
    for (int i = 0; i < 3; ++i) {
        // Three rounds of two different mistakes must leave one message for each mistake, not one
        // per call.
        rig.animator->Play("Nope");
        rig.animator->Play("Idle", 2);
    }
    EXPECT_EQ(rig.State(), "OpenPauseMenu");
    EXPECT_EQ(engine.log().Count("'Nope' does not exist"), 1u);
    EXPECT_EQ(engine.log().Count("layer 2 does not exist"), 1u);
    EXPECT_TRUE(rig.animator->HasState(0, "ClosePauseMenu"));
    EXPECT_FALSE(rig.animator->HasState(0, "Nope"));
}

// The rig is built asleep, so the request made by Play has to be kept until activation and then
// win over the default state.
TEST(Animator, PlayBeforeWakingAppliesWhenTheObjectActivates) {
    Engine engine;
    MenuRig rig(false);
    rig.animator->runtimeAnimatorController = rig.controller;
    // Normalized 1 is the end of the state: the panel is on and its scale tween is finished as
    // soon as the object wakes.
    rig.animator->Play("OpenPauseMenu", -1, 1.f);
    EXPECT_FALSE(rig.panel->activeSelf()); // nothing runs on a sleeping object
    rig.animator->gameObject().SetActive(true);
    EXPECT_EQ(rig.State(), "OpenPauseMenu"); // not replaced by the default state
    EXPECT_TRUE(rig.panel->activeSelf());
    EXPECT_FLOAT_EQ(rig.Scale(), 1.f);
}

TEST(Animator, BoolTransitionsBothWaysAndDurations) {
    Engine engine;
    MenuRig rig;
    rig.controller->AddTransition("Idle", "OpenPauseMenu").If("IsOpen");
    rig.controller->AddTransition("OpenPauseMenu", "ClosePauseMenu").IfNot("IsOpen").Duration(0.2f);
    // The transitions were added to a controller the animator was already running, so it is bound
    // again before they are tried.
    rig.animator->Rebind();
    engine.Step();
    EXPECT_EQ(rig.State(), "Idle");

    rig.animator->SetBool("IsOpen", true);
    EXPECT_TRUE(rig.animator->GetBool("IsOpen"));
    engine.Step();
    EXPECT_EQ(rig.State(), "OpenPauseMenu");
    EXPECT_TRUE(rig.panel->activeSelf());
    engine.RunFor(0.5);
    EXPECT_EQ(rig.State(), "OpenPauseMenu"); // a bool stays set, nothing else fires

    rig.animator->SetBool("IsOpen", false);
    engine.Step();
    EXPECT_TRUE(rig.animator->IsInTransition(0));
    EXPECT_EQ(rig.State(), "OpenPauseMenu");
    // While the two states overlap, the current info still describes the source and the next info
    // the target.
    EXPECT_TRUE(rig.animator->GetNextAnimatorStateInfo(0).IsName("ClosePauseMenu"));
    engine.RunFrames(18); // the 0.2 s transition is over; the closing state is 0.3 s in
    EXPECT_FALSE(rig.animator->IsInTransition(0));
    EXPECT_EQ(rig.State(), "ClosePauseMenu");
    // The closing state's clock runs from the start of the transition, so its deactivation at 0.25
    // s has passed. Had it started only when the 0.2 s transition ended, it would be about 0.1 s
    // in and the panel still shown.
    EXPECT_FALSE(rig.panel->activeSelf());
}

TEST(Animator, TriggerIsConsumedOnceAndExitTimeReturns) {
    Engine engine;
    MenuRig rig;
    // A transition from kAnyState does not depend on the current state; here it is taken while
    // "Idle" is playing.
    rig.controller->AddTransition(std::string(AnimatorController::kAnyState), "OpenPauseMenu")
        .If("Hit");
    // Exit time is in normalized units: 1 means the end of the 0.5 s state. With no condition
    // added, the time alone sends it back.
    rig.controller->AddTransition("OpenPauseMenu", "Idle").ExitTime(1.f);
    rig.animator->Rebind();
    engine.Step();

    rig.animator->SetTrigger("Hit");
    engine.Step();
    EXPECT_EQ(rig.State(), "OpenPauseMenu");
    EXPECT_FALSE(rig.animator->GetBool("Hit")); // used up by the transition
    // 0.45 s more leaves the state just short of 0.5 s; the next 0.1 s takes it across.
    engine.RunFor(0.45);
    EXPECT_EQ(rig.State(), "OpenPauseMenu");
    engine.RunFor(0.1);
    EXPECT_EQ(rig.State(), "Idle"); // back at the exit time
    engine.RunFor(1.0);
    EXPECT_EQ(rig.State(), "Idle"); // and not again

    // A trigger with no transition to take it stays set until reset.
    rig.controller->transitions.clear();
    rig.animator->Rebind();
    rig.animator->SetTrigger("Hit");
    engine.RunFor(0.2);
    EXPECT_TRUE(rig.animator->GetBool("Hit"));
    rig.animator->ResetTrigger("Hit");
    EXPECT_FALSE(rig.animator->GetBool("Hit"));
}

TEST(Animator, NumericConditions) {
    struct Case {
        const char* name;
        AnimatorConditionMode mode;
        const char* parameter;
        // Thresholds are floats for integer parameters too, so a pose of 3 is compared with 3.f.
        float threshold;
        // Speed and pose are set in each case, but only the parameter named by the condition
        // decides the result.
        float speed;
        int pose;
        bool fires;
    };
    using M = AnimatorConditionMode;
    // The equal rows pin down that Greater and Less are strict: 0.5 is not greater than 0.5, and 2
    // is not less than 2.
    const std::vector<Case> cases = {
        {"float greater: above", M::Greater, "Speed", 0.5f, 0.6f, 0, true},
        {"float greater: equal", M::Greater, "Speed", 0.5f, 0.5f, 0, false},
        {"float less: below", M::Less, "Speed", 0.5f, 0.4f, 0, true},
        {"float less: above", M::Less, "Speed", 0.5f, 0.6f, 0, false},
        {"int equals: same", M::Equals, "Pose", 3.f, 0.f, 3, true},
        {"int equals: other", M::Equals, "Pose", 3.f, 0.f, 2, false},
        {"int notEqual: other", M::NotEqual, "Pose", 3.f, 0.f, 2, true},
        {"int greater", M::Greater, "Pose", 1.f, 0.f, 2, true},
        {"int less: equal", M::Less, "Pose", 2.f, 0.f, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine and rig per case, so no parameter or state carries over from the row
        // before.
        Engine engine;
        MenuRig rig;
        rig.controller->AddTransition("Idle", "OpenPauseMenu")
            .conditions.push_back({c.mode, c.parameter, c.threshold});
        EXPECT_TRUE(rig.controller->Validate().empty());
        rig.animator->Rebind();
        rig.animator->SetFloat("Speed", c.speed);
        rig.animator->SetInteger("Pose", c.pose);
        engine.Step();
        // One comparison serves both outcomes: the state must have changed exactly when the row
        // says the condition fires.
        EXPECT_EQ(rig.State() == "OpenPauseMenu", c.fires);
    }
}

TEST(Animator, LoopingStatesReplayTheirActionsEachPass) {
    Engine engine;
    MenuRig rig;
    auto* events = rig.animator->gameObject().AddComponent<PanelEvents>();
    rig.controller->AddState("Blink", 0.5f, true)
        .FireEvent(0.f, {"Opened", "blink", 0.f, 0})
        .FireEvent(0.1f, {"Unknown", "", 0.f, 0});
    rig.animator->Rebind();
    rig.animator->Play("Blink");
    // The "Unknown" event at 0.1 s of a pass comes up in more than one pass, yet its missing
    // receiver is reported once.
    engine.RunFrames(66); // 1.1 s: passes start at 0, 0.5 and 1.0
    EXPECT_EQ(events->received.size(), 3u);
    // For a looping state the normalized time counts whole passes as well: 1.1 s / 0.5 s is 2.2,
    // the third pass being 0.2 through.
    EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.2f, 1e-4f);
    EXPECT_EQ(engine.log().Count("'Unknown' of state 'Blink' has no receiver"), 1u);

    // An exit time inside a pass fires when a pass crosses it.
    rig.controller->AddTransition("Blink", "Idle").ExitTime(0.5f);
    rig.animator->Rebind();
    rig.animator->Play("Blink");
    engine.RunFrames(14); // 0.233 s
    EXPECT_EQ(rig.State(), "Blink");
    engine.RunFrames(2); // 0.267 s
    EXPECT_EQ(rig.State(), "Idle");
}

TEST(Animator, ParameterMistakesWarnOnceAndDoNothing) {
    Engine engine;
    MenuRig rig;
    for (int i = 0; i < 3; ++i) {
        rig.animator->SetFloat("X", 1.f);
        // Writing a float to a bool parameter is not converted: "IsOpen" must still read false
        // below.
        rig.animator->SetFloat("IsOpen", 1.f);
    }
    EXPECT_FALSE(rig.animator->GetBool("IsOpen"));
    // Reading a missing parameter gives zero. This read comes before the count is checked, so it
    // shares the one warning with the writes.
    EXPECT_FLOAT_EQ(rig.animator->GetFloat("X"), 0.f);
    EXPECT_EQ(engine.log().Count("parameter 'X' does not exist"), 1u);
    EXPECT_EQ(engine.log().Count("SetFloat on bool parameter 'IsOpen'"), 1u);
    EXPECT_TRUE(engine.log().Errors().empty());

    // Without a controller the animator is idle and says so once.
    auto* bare = GameObject::Create("Door")->AddComponent<Animator>();
    // SetBool, Play and a frame without a controller together produce a single message.
    bare->SetBool("IsOpen", true);
    bare->Play("Open");
    engine.Step();
    EXPECT_EQ(bare->GetCurrentAnimatorStateInfo(0).name, "");
    EXPECT_EQ(engine.log().Count("has no controller"), 1u);
}

TEST(Animator, ControllerChangeResetsParametersAndState) {
    Engine engine;
    MenuRig rig;
    rig.animator->SetBool("IsOpen", true);
    rig.animator->Play("OpenPauseMenu");
    auto other = std::make_unique<AnimatorController>();
    // The new controller has a parameter of the same name, so the false read below shows a reset
    // value and not a missing parameter.
    other->AddBool("IsOpen");
    other->AddState("Closed", 1.f);
    rig.animator->runtimeAnimatorController = Resources::Add("anim/Door", std::move(other));
    // The parameters are already reset before a frame has run; the new default state is checked
    // after the next one.
    EXPECT_FALSE(rig.animator->GetBool("IsOpen"));
    engine.Step();
    EXPECT_EQ(rig.State(), "Closed");
    // A controller removed from the registry leaves the animator idle, not dangling.
    Resources::Remove("anim/Door");
    engine.Step();
    EXPECT_EQ(rig.State(), "");
}
