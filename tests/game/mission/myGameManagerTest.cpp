// The mission manager: how a training run and the main mission start, objective completion by
// number, the objective list screen, the objective button, the first-person switch, the saved-game
// records and the one-manager-per-scene rule.
#include "game/mission/myGameManager.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/world/EnemySpawnersController.h"
#include "tests/game/mission/myGameManagerFixture.h"

using namespace hubtest;
using engine::PlayerPrefs;
using Strings = std::vector<std::string>;

namespace {

// The welcome texts are compared character for character, so spelling, line breaks and runs of
// spaces are part of the expected value.
const std::string kMainWelcome = "Congrats, you have succesfully completed your training. Now its "
                                 "time to infiltrate the military base.\n"
                                 "                                  Good luck.";
const std::string kTrainingWelcome =
    "Hello Zavedo, you have been assigned the duty to infiltrate a secret military base. Very "
    "important data of nuclear weapons is hidden in this base. Your mission is steal that data "
    "and files, and kill all enemies that come in your way. \n            Good luck.";
const std::string kCheckpointHint =
    "Go to the checkpoint by following it on the map above, and do some target shooting.";

// A copy of what the dialog shows at one moment; later changes to the dialog do not reach it.
struct PopupView {
    bool shown;
    std::string name, heading, positive, negative, instruction;
};

// `name` comes from the dialog box's game object, which is how the tests tell a "Welcome" popup
// from a "check" popup.
PopupView ViewOf(const menukit::PopupDialog& p) {
    return {p.IsShown(),
            p.dialogBox->name,
            p.headingText->text,
            p.positiveButtonText->text,
            p.negativeButtonText->text,
            p.instructionText->text};
}

// Both button labels are fixed here because every popup checked with it uses the same pair. The
// space before "ok" is part of the label.
void ExpectPopup(const menukit::PopupDialog& p, const std::string& name, const std::string& heading,
                 const std::string& instruction) {
    const PopupView v = ViewOf(p);
    EXPECT_TRUE(v.shown);
    EXPECT_EQ(v.name, name);
    EXPECT_EQ(v.heading, heading);
    EXPECT_EQ(v.positive, "Confirm");
    EXPECT_EQ(v.negative, " ok");
    EXPECT_EQ(v.instruction, instruction);
}

// Stands in for an objective trigger: counts how often its action ran.
class CountingTrigger : public engine::Behaviour {
public:
    int runs = 0;
    void Action() { ++runs; }
};

} // namespace

// A new game after training: "PracticeComplete" is 1 and "playloadedGame" is absent, so mission 1
// starts and the stored weapon is raised.
TEST(myGameManager, MainMissionStartPlacesThePlayerWelcomesAtOnceAndRaisesTheChosenGun) {
    HubScene s;
    s.SetPref("PracticeComplete", 1);
    s.SetPref("playerWeapon", 1);
    s.Build();
    // Taken after Build but before the first frame, while the player still has the rotation the
    // fixture gave it.
    const engine::Quaternion facing = s.playerObject->transform().rotation();
    s.engine.Step();

    EXPECT_EQ(myGameManager::Instance, s.manager);
    // Checked straight after one frame: unlike the training greeting, this one has no delay.
    ExpectPopup(*s.popup, "Welcome", "Welcome", kMainWelcome);
    EXPECT_TRUE(engine::ApproxEqual(s.playerObject->transform().position(),
                                    s.starts[1]->transform().position()));
    EXPECT_TRUE(engine::ApproxEqual(s.playerObject->transform().rotation(), facing))
        << "only the position is taken from the start point";
    // Both asset roots were created active, so the manager itself must have switched the unused
    // one off.
    EXPECT_FALSE(s.assets[0]->activeSelf());
    EXPECT_TRUE(s.assets[1]->activeSelf());
    EXPECT_EQ(s.Events(), (Strings{"mission_started", "loaded_game_played"}));
    EXPECT_TRUE(s.engine.log().Contains("not loaded"));

    // "playerWeapon" 1 selects slot 2 of the inventory, as a switch that takes its time.
    EXPECT_TRUE(s.inventory->isSwitching());
    // Long enough for the switch to finish; before that the inventory still reports that it is
    // switching.
    s.engine.RunFor(1.5);
    EXPECT_EQ(s.inventory->currentSlot, 2);
    EXPECT_TRUE(s.inventory->isReady());

    EXPECT_TRUE(s.popup->positiveButton->Click());
    EXPECT_FALSE(s.popup->IsShown()) << "confirming only closes the welcome";
    EXPECT_TRUE(s.engine.log().Errors().empty());
}

// Each delay is bracketed by two runs, one ending just before it is due and one just after, so a
// popup that comes too early fails as well as one that comes too late.
TEST(myGameManager, TrainingStartWaitsTwoSecondsThenRunsTheGreetingChain) {
    HubScene s;
    s.Start(); // "PracticeComplete" missing: the training run

    EXPECT_TRUE(engine::ApproxEqual(s.playerObject->transform().position(),
                                    s.starts[0]->transform().position()));
    EXPECT_TRUE(s.assets[0]->activeSelf());
    EXPECT_FALSE(s.assets[1]->activeSelf());
    EXPECT_EQ(s.Events(), (Strings{"tutorial_started", "loaded_game_played"}));
    EXPECT_FALSE(s.popup->IsShown());

    // 1.9 s is short of the two seconds; the next 0.2 s brings the total to 2.1 s and passes them.
    s.engine.RunFor(1.9);
    EXPECT_FALSE(s.popup->IsShown()) << "no popup for the first two seconds";
    s.engine.RunFor(0.2);
    ExpectPopup(*s.popup, "Welcome", "Welcome", kTrainingWelcome);

    ASSERT_TRUE(s.popup->positiveButton->Click());
    EXPECT_FALSE(s.popup->IsShown());
    // The one-second wait counts from the click on Confirm: 0.9 s is too early, 1.1 s is past it.
    s.engine.RunFor(0.9);
    EXPECT_FALSE(s.popup->IsShown()) << "the checkpoint hint follows one second later";
    s.engine.RunFor(0.2);
    ExpectPopup(*s.popup, "check", "", kCheckpointHint);

    ASSERT_TRUE(s.popup->positiveButton->Click());
    EXPECT_FALSE(s.popup->IsShown());
    // Longer than either earlier delay, so a further popup on the same timing would have appeared
    // by now.
    s.engine.RunFor(3.0);
    EXPECT_FALSE(s.popup->IsShown()) << "the chain ends with the hint";
    EXPECT_TRUE(s.engine.log().Errors().empty());
}

// The wait has to follow the time scale, otherwise the greeting would open on top of a menu that
// has slowed the game down.
TEST(myGameManager, GreetingWaitsInScaledTimeAndItsNegativeButtonEndsTheChain) {
    HubScene s;
    s.Start();
    engine::Time::SetTimeScale(0.0001f); // a menu is open
    // At this scale five seconds advance the wait by only 0.0005 s. Nearly the whole two seconds
    // are still left when the scale returns to 1, hence the 2.1 s that follow.
    s.engine.RunFor(5.0);
    EXPECT_FALSE(s.popup->IsShown());
    engine::Time::SetTimeScale(1.f);
    s.engine.RunFor(2.1);
    ASSERT_TRUE(s.popup->IsShown());

    ASSERT_TRUE(s.popup->negativeButton->Click());
    EXPECT_FALSE(s.popup->IsShown());
    // Three times the delay after which Confirm would have brought up the checkpoint hint.
    s.engine.RunFor(3.0);
    EXPECT_FALSE(s.popup->IsShown()) << "no checkpoint hint after ' ok'";
}

TEST(myGameManager, LoadedGameSelectsNoWeaponAndSendsNoLoadedEvent) {
    // "PracticeComplete" still picks the mission and its event in a loaded game; the rest of the
    // expected behaviour is the same for both values.
    for (int practice : {0, 1}) {
        SCOPED_TRACE(practice);
        HubScene s;
        s.SetPref("PracticeComplete", practice);
        s.SetPref("playloadedGame", 1);
        // A weapon is stored on purpose: slot 0 staying current then shows that the preference was
        // not applied, rather than that it was missing.
        s.SetPref("playerWeapon", 2);
        s.Start();
        EXPECT_EQ(s.Events(), (Strings{practice ? "mission_started" : "tutorial_started"}));
        EXPECT_FALSE(s.engine.log().Contains("not loaded"));
        EXPECT_FALSE(s.inventory->isSwitching());
        // The same time that completes a switch in the new-game test, so a switch that began late
        // would also be caught.
        s.engine.RunFor(1.5);
        EXPECT_EQ(s.inventory->currentSlot, 0);
    }
}

// Leaves `ads` and `popup` null and then goes through start and completion, the two places where
// events are otherwise sent.
TEST(myGameManager, WithoutTheFacadeOrThePopupNothingIsSentAndNothingFails) {
    HubOptions options;
    options.withAds = false;
    options.withPopup = false;
    HubScene s(options);
    s.SetPref("PracticeComplete", 1);
    s.Start();
    s.manager->CompleteObjective(1);
    s.engine.RunFor(1.0);
    EXPECT_TRUE(s.Events().empty());
    // The streamed message is evaluated only when the check fails, that is when the error list has
    // entries, so front() is not called on an empty list.
    EXPECT_TRUE(s.engine.log().Errors().empty()) << s.engine.log().Errors().front();
    EXPECT_TRUE(s.assets[1]->activeSelf()) << "the mission still starts";
}

TEST(myGameManager, GameSoundSetsTheGlobalVolumeAtCreation) {
    // Only a stored 1 gives full volume; 0, 2 and a missing key all give silence. In the last row
    // `stored` is not written and serves just as the trace label.
    const struct {
        int stored;
        bool present;
        float volume;
    } cases[] = {{1, true, 1.f}, {0, true, 0.f}, {2, true, 0.f}, {0, false, 0.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        HubScene s;
        if (c.present) s.SetPref("gameSound", c.stored);
        // No frame is run: the volume must already be set when the manager wakes.
        s.Build();
        EXPECT_EQ(float(engine::AudioListener::volume), c.volume);
    }
}

// Objective numbers count from 1, yet 0 is accepted and lands on the first entry too. The banner
// and the event keep the number as it was passed, so 0 gives "objective_num_0_completed".
TEST(myGameManager, CompleteObjectiveZeroAndOneBothMarkTheFirstEntry) {
    for (int number : {0, 1}) {
        SCOPED_TRACE(number);
        HubScene s;
        s.SetPref("PracticeComplete", 1);
        s.SetPref("playloadedGame", 1);
        s.Start();
        s.manager->CompleteObjective(number);
        EXPECT_TRUE(s.manager->objectives[0].status);
        EXPECT_FALSE(s.manager->objectives[1].status);
        EXPECT_TRUE(s.banner->gameObject().activeSelf());
        EXPECT_EQ(s.banner->message, "Congratulation Soldier! \nYour Objective " +
                                         std::to_string(number) + " is completed.");
        EXPECT_EQ(s.Events(), (Strings{"mission_started",
                                       "objective_num_" + std::to_string(number) + "_completed"}));
        // This query counts from 1 like CompleteObjective, but it does not accept 0, as the
        // out-of-range test shows.
        EXPECT_TRUE(s.manager->GetStatusOfObjective(1));
        EXPECT_FALSE(s.manager->GetStatusOfObjective(2));
    }
}

TEST(myGameManager, CompletingAnObjectiveWithItsSpawnFlagWakesTheAreaAtItsPosition) {
    HubOptions options;
    // Only the second objective has the flag. It is number 2 at list position 1, so it belongs to
    // area 1.
    options.objectives = {Objective(1), Objective(2, "", true), Objective(3)};
    HubScene s(options);
    s.SetPref("playloadedGame", 1);
    s.Build();
    std::vector<GameObject*> npcs;
    for (int k = 0; k < 3; ++k) {
        auto* area =
            GameObject::Create("Area" + std::to_string(k))->AddComponent<EnemySpawnersController>();
        npcs.push_back(GameObject::Create("Npc" + std::to_string(k), false));
        // Each area holds one inactive NPC, and that NPC becoming active is the sign that its area
        // was woken.
        area->spawners = {npcs.back()};
        s.manager->spawners.push_back(area);
    }
    s.engine.Step();

    // Numbers 1 and 3 have areas at their positions but no flag, so NPCs 0 and 2 must stay asleep.
    s.manager->CompleteObjective(1);
    s.manager->CompleteObjective(3);
    EXPECT_FALSE(npcs[0]->activeSelf());
    EXPECT_FALSE(npcs[2]->activeSelf());
    s.manager->CompleteObjective(2);
    EXPECT_TRUE(npcs[1]->activeSelf());

    // A machine wakes an area by its index directly.
    s.manager->InitializeSpawnerController(0);
    EXPECT_TRUE(npcs[0]->activeSelf());

    // Completing again repeats everything, the event included.
    s.manager->CompleteObjective(2);
    // The events follow the order of the calls, not of the list, and the direct wake of area 0
    // adds none.
    EXPECT_EQ(s.Events(),
              (Strings{"tutorial_started", "objective_num_1_completed", "objective_num_3_completed",
                       "objective_num_2_completed", "objective_num_2_completed"}));
}

// An invalid number has to throw before anything changes. Status, banner and events are therefore
// checked after all the calls, not just the exceptions.
TEST(myGameManager, NumbersOutsideTheListThrowAndTheGameGoesOn) {
    HubScene s;
    s.SetPref("playloadedGame", 1);
    s.Start(); // three objectives, no spawn areas
    myGameManager& m = *s.manager;
    // Objective 2 exists, but with the flag set it needs spawners[1], so even a valid number can
    // throw.
    m.objectives[1].spawnEnemy = true; // its enemy area is missing from `spawners`
    const struct {
        const char* what;
        std::function<void()> call;
    } cases[] = {
        {"CompleteObjective(4)", [&] { m.CompleteObjective(4); }},
        {"CompleteObjective(2) without its enemy area", [&] { m.CompleteObjective(2); }},
        {"CompleteObjective(-1)", [&] { m.CompleteObjective(-1); }},
        {"SetObjectStatus(3)", [&] { m.SetObjectStatus(3); }},
        {"SetObjectStatus(-1)", [&] { m.SetObjectStatus(-1); }},
        {"GetStatusOfObjective(0)", [&] { (void)m.GetStatusOfObjective(0); }},
        {"GetStatusOfObjective(4)", [&] { (void)m.GetStatusOfObjective(4); }},
        {"InitializeSpawnerController(0)", [&] { m.InitializeSpawnerController(0); }},
    };
    // All cases run on the same manager, so a change left behind by one of them would still be
    // visible in the checks after the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(c.call(), std::out_of_range);
    }
    for (const auto& o : m.objectives)
        EXPECT_FALSE(o.status);
    EXPECT_FALSE(s.banner->gameObject().activeSelf());
    EXPECT_EQ(s.Events(), (Strings{"tutorial_started"}));

    // Through the engine's fault isolation: logged, and the frame goes on.
    s.engine.Guarded(s.manager, "OnClick", [&] { m.CompleteObjective(9); });
    EXPECT_TRUE(s.engine.log().Contains("objective position 8 is outside the list of 3"));
    s.engine.Step();
    // The last valid number still works after the failures: number 3 is position 2, and that entry
    // has no spawn flag.
    m.CompleteObjective(3);
    EXPECT_TRUE(m.objectives[2].status);
}

// Six objectives give three rows, so row 0 belongs to objectives[3], row 1 to objectives[4] and
// row 2 to objectives[5].
TEST(myGameManager, ObjectiveListSkipsIndices20To22AndShowsTheSavedSlotsFlags) {
    HubOptions options;
    options.objectives = {Objective(20, "a"),
                          Objective(21, "b"),
                          Objective(22, "c"),
                          Objective(5, "Grab the rifle"),
                          Objective(7, "Take the disk"),
                          Objective(8, "Odd flag")};
    HubScene s(options);
    s.SetPref("playloadedGame", 1);
    s.SetPref("saveSlot", 2);
    // The key is built from the objective's index and then the save slot: index 5 in slot 2. The
    // flag for index 20 below is set as well, and still no row appears for it.
    s.SetPref("game_objective_5_2", 1);
    s.SetPref("game_objective_7_0", 1); // another slot: not ours
    s.SetPref("game_objective_20_2", 1);
    s.SetPref("game_objective_8_2", 2); // only 1 means completed
    s.Start();

    ASSERT_EQ(s.manager->ref_Objectives.size(), 3u);
    EXPECT_EQ(s.RowLabel(0, 0).text, "Objective : 5");
    EXPECT_EQ(s.RowLabel(0, 1).text, "Grab the rifle");
    EXPECT_EQ(s.RowLabel(1, 0).text, "Objective : 7");
    EXPECT_EQ(s.RowLabel(1, 1).text, "Take the disk");
    EXPECT_EQ(s.RowLabel(0, 2).text, "COMPLETED.");
    EXPECT_EQ(s.RowLabel(0, 2).color, engine::Color(0.f, 0.f, 1.f, 1.f));
    EXPECT_EQ(s.RowLabel(1, 2).text, "INCOMPLETE.");
    EXPECT_EQ(s.RowLabel(1, 2).color, engine::Color(1.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(s.RowLabel(2, 2).text, "INCOMPLETE.");
    // Stored complete: complete again (a later save must not store it as 0), without banner.
    EXPECT_TRUE(s.manager->objectives[3].status);
    EXPECT_FALSE(s.manager->objectives[4].status) << "another slot's flag";
    EXPECT_FALSE(s.manager->objectives[5].status) << "only 1 means completed";
    EXPECT_FALSE(s.banner->gameObject().activeSelf());

    // Rows sit under the panel with the template's local placement.
    engine::Transform& row = s.manager->ref_Objectives[0]->transform();
    EXPECT_EQ(row.parent(), &s.listPanel->transform());
    EXPECT_TRUE(engine::ApproxEqual(row.localPosition(), Vector3{3.f, 4.f, 0.f}));

    // Completed in this run (objective number 5 is list position 4, index 7): the list screen
    // shows it once it is opened again.
    s.manager->CompleteObjective(5);
    // Completing an objective changes its status but not the row text; the click on the list
    // button brings the row up to date.
    EXPECT_EQ(s.RowLabel(1, 2).text, "INCOMPLETE.");
    EXPECT_FALSE(s.listScreen->activeSelf());
    ASSERT_TRUE(s.listButton->Click());
    EXPECT_TRUE(s.listScreen->activeSelf());
    EXPECT_EQ(s.RowLabel(1, 2).text, "COMPLETED.");
    EXPECT_EQ(s.RowLabel(1, 2).color, engine::Color::blue());
}

// All triggers share one button. Its visibility follows the flag of the latest call, while the
// bound actions are kept separately.
TEST(myGameManager, ObjectiveButtonRunsTheBoundActionsUntilEachIsUnbound) {
    HubScene s;
    s.Start();
    auto* a = GameObject::Create("TriggerA")->AddComponent<CountingTrigger>();
    auto* b = GameObject::Create("TriggerB")->AddComponent<CountingTrigger>();
    auto* c = GameObject::Create("TriggerC")->AddComponent<CountingTrigger>();
    myGameManager& m = *s.manager;

    m.ObjectiveButtonAction(true, a, &CountingTrigger::Action);
    EXPECT_TRUE(s.objectiveButton->gameObject().activeSelf());
    m.ObjectiveButtonAction(true, b, &CountingTrigger::Action);
    m.ObjectiveButtonAction(false, a, &CountingTrigger::Action);
    // Hidden although b is still bound: removing a switches the button off without looking at the
    // bindings that remain.
    EXPECT_FALSE(s.objectiveButton->gameObject().activeSelf());
    EXPECT_FALSE(s.objectiveButton->Click()) << "a hidden button takes no clicks";

    m.ObjectiveButtonAction(true, c, &CountingTrigger::Action);
    // Binding c shows the button again, and a single click then runs both b and c, but not the
    // removed a.
    ASSERT_TRUE(s.objectiveButton->Click());
    EXPECT_EQ(a->runs, 0);
    EXPECT_EQ(b->runs, 1) << "a binding that was not removed stays";
    EXPECT_EQ(c->runs, 1);
}

TEST(myGameManager, CutInSwitchTurnsTheFirstPersonPlayerOffAndBackOn) {
    HubScene s;
    s.SetPref("playloadedGame", 1);
    s.Build();
    GameObject* arms = GameObject::Create("Arms");
    // The controls start hidden while the figure and the cut-in camera start visible, the opposite
    // of the state expected after EnableFirstPerson, so each of them has to be changed.
    GameObject* controls = GameObject::Create("Controls", false);
    GameObject* figure = GameObject::Create("Figure");
    GameObject* cutCam = GameObject::Create("CutInCamera");
    s.manager->mainFPS = {s.playerObject, arms};
    s.manager->controlsUI = controls;
    s.manager->thirdPersonModel = figure;
    s.manager->thirdPersonCam = cutCam;
    s.engine.Step();
    // Puts slot 3 in hand without a timed switch, so the inventory is ready and any later
    // switching comes from the manager.
    s.inventory->SetSlotImmediate(3);

    s.manager->SetFPSPlayer(false);
    EXPECT_FALSE(s.playerObject->activeSelf());
    EXPECT_FALSE(arms->activeSelf());
    EXPECT_TRUE(s.inventory->isReady()) << "switching off raises nothing";

    s.manager->EnableFirstPerson();
    EXPECT_TRUE(s.playerObject->activeSelf());
    EXPECT_TRUE(arms->activeSelf());
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_FALSE(figure->activeSelf());
    EXPECT_FALSE(cutCam->activeSelf());
    // The slot does not change, 3 before and 3 after, but the gun still goes through a full timed
    // switch.
    EXPECT_TRUE(s.inventory->isSwitching()) << "the held gun is drawn again";
    s.engine.RunFor(1.5);
    EXPECT_EQ(s.inventory->currentSlot, 3);
    EXPECT_TRUE(s.inventory->isReady());
}

TEST(myGameManager, SavedGameRecordsAreUpdatedByKeyAndWrittenToTheSlot) {
    HubOptions options;
    // Indices 4 and 9 sit at positions 0 and 1, which makes a mix-up of index and position visible
    // in the saved keys.
    options.objectives = {Objective(4), Objective(9)};
    HubScene s(options);
    s.SetPref("playloadedGame", 1);
    s.SetPref("saveSlot", 3);
    s.SetPref("alive_position.x3", 42); // an earlier save: alive records leave it alone
    s.Start();
    myGameManager& m = *s.manager;
    GameObject* camera = GameObject::Create("Camera1");

    // Two NPCs with one key share the first record; an unknown key changes nothing.
    m.RegisterAIData({"twin", false, {1.f, 2.f, 3.f}, {}});
    // Its own position differs from the first twin's, so it can be seen that the update left this
    // record alone.
    m.RegisterAIData({"twin", false, {7.f, 7.f, 7.f}, {}});
    m.UpdateAIData({"twin", true, {0.f, 0.f, 0.f}, {}});
    m.UpdateAIData({"nobody", true, {}, {}});
    // Still two records: updating an unknown key does not add one.
    ASSERT_EQ(m.aiData.size(), 2u);
    EXPECT_TRUE(m.aiData[0].dead);
    EXPECT_FALSE(m.aiData[1].dead);
    EXPECT_EQ(m.aiData[1].position, (Vector3{7.f, 7.f, 7.f}));
    // Without this the dead twin would be saved too and the total of killed enemies would be 2
    // instead of 1.
    m.aiData.clear();

    m.RegisterAIData({"guard", false, {1.f, 2.f, 3.f}, {}});
    m.RegisterAIData({"alive", false, {5.f, 5.f, 5.f}, {}});
    m.RegisterAIData({"", false, {}, {}});
    // Replaces both the dead flag and the position of the registered record; the saved coordinates
    // below are these, not {1, 2, 3}.
    m.UpdateAIData({"guard", true, {-4.f, 0.5f, 9.f}, {}});
    m.RegisterObjectsData({"cam", false, camera});
    m.RegisterObjectsData({"machine", false, nullptr});
    m.UpdateObjData({"cam", true, camera});
    // Counts from 0, unlike CompleteObjective: 1 is the second entry, the one with index 9.
    m.SetObjectStatus(1);
    EXPECT_EQ(m.objData[0].obj, camera);
    EXPECT_TRUE(m.objData[0].destroy);

    // One call writes the NPC, object and objective records. The slot number 3 ends every key, for
    // example "guard" + "_dead" + "3".
    m.SaveMyAIDataToPrefs();
    EXPECT_EQ(PlayerPrefs::GetInt("guard_dead3"), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("guard_position.x3"), -4.f);
    EXPECT_EQ(PlayerPrefs::GetFloat("guard_position.y3"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetFloat("guard_position.z3"), 9.f);
    // The default of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt("alive_dead3", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("alive_position.x3"), 42);
    EXPECT_TRUE(PlayerPrefs::HasKey("_dead3")) << "a record without a key uses the bare suffix";
    // The guard is the only dead one of the three records.
    EXPECT_EQ(PlayerPrefs::GetInt("totalenemieskilled3"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("cam_destroy3"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("machine_destroy3", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("game_objective_4_3", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("game_objective_9_3"), 1);
}

// The second manager is activated after the first has claimed Instance, and it must leave without
// disturbing it.
TEST(myGameManager, ASecondManagerRemovesItselfAndTheFirstStays) {
    HubScene s;
    s.SetPref("PracticeComplete", 1);
    s.Build();
    GameObject* other = GameObject::Create("SecondManager", false);
    auto* second = other->AddComponent<myGameManager>();
    other->SetActive(true); // no settings at all: it must not get as far as using them
    // Goes back to null once the component has been destroyed. The raw pointer `second` would not
    // show that and must not be used after the frames below.
    const engine::Ref<myGameManager> secondRef(second);
    s.engine.Step();
    s.engine.Step();

    EXPECT_EQ(myGameManager::Instance, s.manager);
    EXPECT_EQ(secondRef, nullptr);
    // Each event appears once, so the second manager did not start a mission of its own.
    EXPECT_EQ(s.Events(), (Strings{"mission_started", "loaded_game_played"}));
    EXPECT_TRUE(s.engine.log().Errors().empty()) << s.engine.log().Errors().front();
}

// Instance must not outlive its scene. Otherwise the manager of the next scene would find it taken
// and remove itself as a duplicate.
TEST(myGameManager, InstanceOfAnUnloadedSceneReadsAsAbsent) {
    {
        // The inner block ends this scene, and its engine with it, before Instance is read again.
        HubScene s;
        s.Build();
        EXPECT_EQ(myGameManager::Instance, s.manager);
    }
    EXPECT_EQ(myGameManager::Instance, nullptr);
    HubScene next;
    // No frame is needed: waking the new manager is enough for it to take over Instance.
    next.Build();
    EXPECT_EQ(myGameManager::Instance, next.manager);
}
