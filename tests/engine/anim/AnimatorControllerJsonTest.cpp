/*
 * Checks that animator controllers and animation clips can be read from JSON and that faulty input
 * is reported. Three of the tests build an Engine, point Resources at a scratch content folder,
 * write JSON into it and register the loader before calling Load, which turns a short name into an
 * object. One of them goes on to run the loaded controller on a small object hierarchy, while
 * malformed text is mostly handed straight to FromJson, where a fault shows as an exception
 * instead of a log entry.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Open is reachable from any state once IsOpen is true, and no transition leads out of it. Pose
// takes part in no condition; its default of 2 shows that defaults are read.
constexpr const char* kMenu = R"({
  "defaultState": "Closed",
  "parameters": [ {"name": "IsOpen", "type": "bool"}, {"name": "Pose", "type": "int", "default": 2} ],
  "states": [
    {"name": "Closed", "length": 1, "loop": true},
    {"name": "Open", "length": 0.5, "tag": "menu",
     "actions": [ {"type": "activate", "time": 0, "path": "Panel"},
                  {"type": "scale", "time": 0, "path": "Panel", "from": [0,0,0], "to": [1,1,1],
                   "duration": 0.25} ]}
  ],
  "transitions": [
    {"from": "Any State", "to": "Open", "conditions": [ {"mode": "if", "parameter": "IsOpen"} ]}
  ]
})";

// A scratch content folder with an anim/ sub-folder, removed afterwards.
struct ContentDir {
    fs::path root;
    // Must run inside a test body, since current_test_info() is null outside one. The test's name
    // is part of the path, so tests with different names get different folders.
    ContentDir() {
        root = fs::temp_directory_path() /
               ("anim-json-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root / "anim");
        Resources::SetContentRoot(root.string());
    }
    ~ContentDir() { fs::remove_all(root); }
    void Write(const fs::path& relative, const std::string& text) const {
        fs::create_directories((root / relative).parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a following Load reads it.
        std::ofstream(root / relative) << text;
    }
};
} // namespace

TEST(AnimatorControllerJson, LoadedControllerDrivesAnAnimator) {
    Engine engine;
    ContentDir dir;
    dir.Write("anim/UIController.json", kMenu);
    AnimatorController::RegisterLoader();

    // The bare name finds anim/UIController.json; the folder and the extension are supplied by the
    // lookup.
    auto* c = Resources::Load<AnimatorController>("UIController");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->states.size(), 2u);
    EXPECT_EQ(Resources::Load<AnimatorController>("UIController"), c); // loaded once
    EXPECT_NE(Resources::Load<AnimatorController>("anim/UIController"), nullptr);
    EXPECT_EQ(Resources::Load<AnimatorController>("Missing"), nullptr);

    // Both objects start inactive: the UI so that its controller is set before the animator wakes,
    // the panel so that the "activate" action has a visible effect.
    auto* ui = GameObject::Create("UI", false);
    auto* panel = GameObject::Create("Panel", false);
    panel->transform().SetParent(&ui->transform(), false);
    auto* animator = ui->AddComponent<Animator>();
    animator->runtimeAnimatorController = c;
    ui->SetActive(true);
    EXPECT_EQ(animator->GetInteger("Pose"), 2);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Closed"));
    animator->SetBool("IsOpen", true);
    // At 60 frames a second this is about 0.33 s: past the 0.25 s scale, so the panel has reached
    // full size, but short of Open's 0.5 s length.
    engine.RunFrames(20);
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Open"));
    EXPECT_TRUE(info.IsTag("menu"));
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FLOAT_EQ(panel->transform().localScale().y, 1.f);
    // Also covers the "Missing" lookup above, which must return null without logging an error.
    EXPECT_TRUE(engine.log().Errors().empty());
}

TEST(AnimatorControllerJson, FaultsNameTheFileAndTheItem) {
    struct Case {
        const char* json;
        // Only a part of the expected text; the file name prefix is checked separately for each
        // case.
        const char* message;
    };
    // The numeric cases sit just outside what the target types hold: 4294967296 is 2^32, which a
    // plain cast to a 32-bit int could turn into 0, and 1e39 is above the largest float, about
    // 3.4e38.
    const std::vector<Case> cases = {
        {"{ \"states\": [", "not valid JSON"},
        {R"({"states": [ {"name": "A"} ]})", "states[0]: field 'length' is missing"},
        {R"({"states": [ {"name": "A", "length": "long"} ]})", "field 'length' has the wrong type"},
        {R"({"states": [ {"name": "A", "length": 1, "actions": [ {"type": "explode"} ]} ]})",
         "states[0] 'A' actions[0]: unknown action type 'explode'"},
        {R"({"states": [ {"name": "A", "length": 1, "actions": [ {"type": "scale", "to": [1, 2]} ]} ]})",
         "field 'to' must be [x, y, z]"},
        {R"({"states": [ {"name": "A", "length": 1} ], "transitions": [ {"from": "A", "to": "B"} ]})",
         "transition 'A' -> 'B': unknown target state"},
        {R"({"parameters": [ {"name": "On", "type": "bool"} ],
             "states": [ {"name": "A", "length": 1} ],
             "transitions": [ {"from": "A", "to": "A",
                               "conditions": [ {"mode": "greater", "parameter": "On"} ]} ]})",
         "condition does not fit bool parameter 'On'"},
        {R"({"parameters": [ {"name": "On", "type": "colour"} ], "states": []})",
         "unknown parameter type 'colour'"},
        {R"({"states": [ {"name": "A", "length": 0} ]})", "state 'A' needs a length > 0"},
        {R"({"defaultState": "B", "states": [ {"name": "A", "length": 1} ]})",
         "default state 'B' does not exist"},
        {R"({"curves": []})", "not an animator controller"},
        {R"({"parameters": [ {"name": "N", "type": "int", "default": 1e300} ], "states": []})",
         "parameters[0]: field 'default' is out of range"},
        {R"({"states": [ {"name": "A", "length": 1e39} ]})", "field 'length' is out of range"},
        {R"({"parameters": [ {"name": "N", "type": "int", "default": 4294967296} ], "states": []})",
         "field 'default' is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            AnimatorController::FromJson(c.json, "menu.json");
            // Reached only when FromJson returns normally. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test.
            EXPECT_EQ(what.rfind("menu.json: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

TEST(AnimatorControllerJson, LoaderLogsBrokenFilesAndStaysInsideTheContentFolder) {
    Engine engine;
    ContentDir dir;
    dir.Write("anim/Broken.json", R"({"states": [ {"name": "A"} ]})");
    dir.Write("Secret.json", kMenu);                   // a real controller, but outside anim/
    dir.Write("anim/Sweep.json", R"({"curves": []})"); // a clip: not a controller, no complaint
    AnimatorController::RegisterLoader();

    EXPECT_EQ(Resources::Load<AnimatorController>("Broken"), nullptr);
    // Fatal on a mismatch, because the next line indexes the first entry.
    ASSERT_EQ(engine.log().Errors().size(), 1u);
    EXPECT_NE(engine.log().Errors()[0].find("Broken.json"), std::string::npos);
    // Taken from anim/, "../Secret" would land on the valid controller written above, so null
    // there means the path was refused, not that the file was absent. "Sweep" does exist but holds
    // a clip.
    for (const char* path : {"../Secret", "anim/../../Secret", "/etc/passwd", "a//b", "Sweep"})
        EXPECT_EQ(Resources::Load<AnimatorController>(path), nullptr) << path;
    // Still just the entry from Broken.json: none of these lookups adds an error.
    EXPECT_EQ(engine.log().Errors().size(), 1u);
}

TEST(AnimationClipJson, ReadsCurvesAndFaults) {
    Engine engine;
    ContentDir dir;
    // The later key is listed first on purpose, so the checks below depend on the loader sorting
    // by time.
    dir.Write("anim/CameraSweep.json", R"({"wrapMode": "pingPong", "curves": [
        {"path": "Head", "property": "euler",
         "keys": [ {"time": 2, "value": [0, 45, 0]}, {"time": 0, "value": [0, -45, 0]} ]} ]})");
    AnimationClip::RegisterLoader();
    AnimationClip* clip = Resources::Load<AnimationClip>("anim/CameraSweep");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->wrapMode, WrapMode::PingPong);
    EXPECT_FLOAT_EQ(clip->length(), 2.f);
    ASSERT_EQ(clip->curves.size(), 1u);
    // A quarter of the way from 0 to 2 s: -45 + 0.25 * 90 = -22.5.
    EXPECT_EQ(clip->curves[0].Evaluate(0.5f), Vector3(0.f, -22.5f, 0.f)); // keys were sorted

    for (const char* bad : {R"({"curves": [ {"property": "colour", "keys": []} ]})",
                            R"({"curves": [ {"property": "euler", "keys": []} ]})",
                            R"({"wrapMode": "sometimes", "curves": []})",
                            // numbers no float holds
                            R"({"curves": [ {"property": "euler", "keys": [{"time": 1e300}]} ]})",
                            R"({"curves": [ {"property": "euler",
                                "keys": [{"time": 0, "value": [0, 1e39, 0]}]} ]})"}) {
        // Only the exception type is checked here, not its message.
        EXPECT_THROW(AnimationClip::FromJson(bad, "clip.json"), std::runtime_error) << bad;
    }
}
