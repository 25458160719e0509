#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/sceneio/SceneFiles.h"
#include "tests/engine/sceneio/TestComponents.h"

using namespace engine;
using namespace sceneio_test;

namespace {
struct ErrorCase {
    const char* what;
    const char* json;
    const char* objectPath;
    const char* field;
    const char* problem; // part of the message
};

// Objects: A (Door) with child C, and B (Marker), unless a case says otherwise.
const ErrorCase kCases[] = {
    {"unknown type",
     R"({"objects": [{"name": "A", "children": [{"name": "C", "components": [{"type": "Dor"}]}]}]})",
     "A/C", "components[0].type", "unknown component type 'Dor'"},
    {"unknown field",
     R"({"objects": [{"name": "A", "components": [{"type": "Door", "fields": {"sped": 2}}]}]})",
     "A", "Door.sped", "unknown field (Door has: speed, opened,"},
    {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})", "A", "colour",
     "unknown key"},
    {"wrong kind",
     R"({"objects": [{"name": "A", "components": [{"type": "Door", "fields": {"speed": "fast"}}]}]})",
     "A", "Door.speed", "expects a number, got a string \"fast\""},
    {"wrong kind inside a record list",
     R"({"objects": [{"name": "A", "components": [{"type": "Door", "fields": {
         "route": [{"wait": 1}, {"wait": "slow"}]}}]}]})",
     "A", "Door.route[1].wait", "expects a number"},
    {"float for an int",
     R"({"objects": [{"name": "A", "components": [{"type": "Door", "fields": {"opened": 1.5}}]}]})",
     "A", "Door.opened", "expects an integer"},
    {"unknown enum value",
     R"({"objects": [{"name": "A", "components": [{"type": "Door", "fields": {"team": "Purple"}}]}]})",
     "A", "Door.team", "'Purple' is not a value of Team (Red, Blue, Green)"},
    {"array of the wrong length",
     R"({"objects": [{"name": "A", "components": [{"type": "Door", "fields": {"codes": [1, 2]}}]}]})",
     "A", "Door.codes", "expects 3 elements"},
    {"layer out of range", R"({"objects": [{"name": "A", "layer": 32}]})", "A", "layer",
     "expects an integer from 0 to 31"},
    {"unresolvable reference",
     R"({"objects": [{"name": "A", "components": [{"type": "Door", "fields": {
         "linked": [{"path": "A", "component": "Door"}, "A/Nowhere"]}}]}]})",
     "A", "Door.linked[1]", "no object 'A/Nowhere' in the file"},
    {"reference to an object without the component",
     R"({"objects": [{"name": "A", "components": [{"type": "Door", "fields": {"partner": "B"}}]},
                    {"name": "B", "components": [{"type": "Marker"}]}]})",
     "A", "Door.partner", "'B' has no Door"},
    {"reference to a component of the wrong type",
     R"({"objects": [{"name": "A", "components": [{"type": "Door", "fields": {
         "partner": {"path": "B", "component": "Marker"}}}]},
                    {"name": "B", "components": [{"type": "Marker"}]}]})",
     "A", "Door.partner", "a Marker is not a Door"},
    {"missing asset",
     R"({"objects": [{"name": "A", "components": [{"type": "Door", "fields": {"badge": "badges/none"}}]}]})",
     "A", "Door.badge", "no asset 'badges/none' of type"},
    {"listener with an unknown method",
     R"({"objects": [{"name": "A", "components": [{"type": "Door", "fields": {
         "onOpened": [{"target": "A", "component": "Door", "method": "Fly"}]}}]}]})",
     "A", "Door.onOpened[0].method", "Door has no method 'Fly'"},
    {"listener argument of the wrong kind",
     R"({"objects": [{"name": "A", "components": [{"type": "Door", "fields": {
         "onOpened": [{"target": "A", "component": "Door", "method": "SetSpeed",
                       "argument": "x"}]}}]}]})",
     "A", "Door.onOpened[0].argument", "expects a number"},
    {"listener without the argument its method needs",
     R"({"objects": [{"name": "A", "components": [{"type": "Door", "fields": {
         "onOpened": [{"target": "A", "component": "Door", "method": "SetLabel"}]}}]}]})",
     "A", "Door.onOpened[0]", "method 'SetLabel' needs a string argument"},
    {"unknown prefab", R"({"objects": [{"name": "A"}, {"prefab": "prefabs/Nope"}]})", "objects[1]",
     "prefab", "no prefab 'prefabs/Nope'"},
};

class SceneErrors : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestComponents(Registry::Global());
        keep_ = GameObject::Create("Keep");
        keep_->AddComponent<Door>();
        Door::awakeCount = 0;
    }
    void TearDown() override {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    std::filesystem::path ContentDir() {
        if (dir_.empty()) {
            dir_ = std::filesystem::temp_directory_path() /
                   ("sceneio-errors-" + std::to_string(getpid()));
            std::filesystem::create_directories(dir_ / "prefabs");
            Resources::SetContentRoot(dir_.string());
        }
        return dir_;
    }

    // Both ways in fail with the same error and leave the active scene as it was.
    void ExpectFailure(const std::string& source, const std::string& file,
                       const std::string& objectPath, const std::string& field,
                       const std::string& problem) {
        for (int way = 0; way < 2; ++way) {
            SCOPED_TRACE(way == 0 ? "LoadScene" : "BuildInto");
            try {
                if (way == 0)
                    SceneFiles::LoadScene(source);
                else
                    SceneFiles::BuildInto(source);
                ADD_FAILURE() << "no error";
            } catch (const SceneLoadError& e) {
                EXPECT_EQ(e.file(), file);
                EXPECT_EQ(e.objectPath(), objectPath);
                EXPECT_EQ(e.field(), field);
                const std::string what = e.what();
                EXPECT_NE(what.find(file + ": "), std::string::npos) << what;
                if (!objectPath.empty()) {
                    EXPECT_NE(what.find("object '" + objectPath + "'"), std::string::npos) << what;
                }
                if (!field.empty()) {
                    EXPECT_NE(what.find("field '" + field + "'"), std::string::npos) << what;
                }
                EXPECT_NE(what.find(problem), std::string::npos) << what;
            }
            EXPECT_EQ(&engine.activeScene(), scene_);
            EXPECT_EQ(engine.activeScene().objectCount(), 1u);
            EXPECT_EQ(engine.activeScene().GetRootGameObjects(), std::vector<GameObject*>{keep_});
            EXPECT_EQ(Door::awakeCount, 0);
        }
        engine.Step();
        EXPECT_EQ(Door::awakeCount, 0);
        EXPECT_TRUE(engine.log().Errors().empty());
    }

    Engine engine;
    Scene* scene_ = &engine.activeScene();
    GameObject* keep_ = nullptr;
    std::filesystem::path dir_;
};
} // namespace

TEST_F(SceneErrors, EachErrorNamesFileObjectAndFieldAndLeavesNothing) {
    for (const ErrorCase& c : kCases) {
        SCOPED_TRACE(c.what);
        ExpectFailure(c.json, "(JSON text)", c.objectPath, c.field, c.problem);
    }
}

TEST_F(SceneErrors, ErrorsInFilesNameTheFile) {
    const std::string scene = (ContentDir() / "broken.json").string();
    std::ofstream(scene) << R"({"objects": [{"name": "A", "components": [{"type": "Door",
        "fields": {"partner": "Ghost"}}]}]})";
    ExpectFailure(scene, scene, "A", "Door.partner", "no object 'Ghost' in the file");

    // A broken prefab fails the scene that instances it, and what it built goes too.
    std::ofstream(ContentDir() / "prefabs" / "Broken.json")
        << R"({"objects": [{"name": "P", "components": [{"type": "Door"}],
                            "children": [{"name": "Q", "components": [{"type": "Nope"}]}]}]})";
    ExpectFailure(R"({"objects": [{"name": "A"}, {"prefab": "prefabs/Broken"}]})", "(JSON text)",
                  "objects[1]", "prefab", "unknown component type 'Nope'");

    ExpectFailure("scenes/missing", (ContentDir() / "scenes/missing.json").string(), "", "",
                  "cannot read the file");
    ExpectFailure("../outside", "../outside", "", "", "not a content path");
}

TEST_F(SceneErrors, MalformedJsonGivesLineAndColumn) {
    const std::string text = "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}";
    try {
        SceneFiles::LoadScene(text);
        FAIL() << "no error";
    } catch (const SceneLoadError& e) {
        EXPECT_EQ(e.line(), 3);
        EXPECT_EQ(e.column(), 18); // the '}' after the trailing comma
        EXPECT_EQ(std::string(e.what()).rfind("(JSON text):3:18: malformed JSON: ", 0), 0u)
            << e.what();
    }
    EXPECT_EQ(engine.activeScene().objectCount(), 1u);
}

TEST_F(SceneErrors, APrefabThatContainsItselfIsAnError) {
    std::ofstream(ContentDir() / "prefabs" / "Loop.json")
        << R"({"objects": [{"name": "L", "children": [{"prefab": "prefabs/Loop"}]}]})";
    ExpectFailure(R"({"objects": [{"prefab": "prefabs/Loop"}]})", "(JSON text)", "objects[0]",
                  "prefab", "the prefab contains itself");
}
