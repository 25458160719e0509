/*
 * Feeds broken scene texts, files and prefabs to the scene loader and checks that they fail with a
 * SceneLoadError pointing at the right place, while the active scene stays as it was. Two tables
 * of cases run through one shared helper, which tries both entry points and compares the engine
 * with the state the fixture set up. The cases of a table share one engine, so each also depends
 * on the failure before it having left nothing behind. Tests that need files write them to a
 * temporary content folder, made on first use and removed at the end. A few loads succeed on
 * purpose, to mark where the errors stop.
 */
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
// One row of the table below. Plain char pointers are enough because the rows are built from
// string literals, which live as long as the program.
struct ErrorCase {
    const char* what;
    // Handed to the loader as the source itself, so it has to start with '{' to be read as JSON
    // and not as a file name.
    const char* json;
    // Object names joined with '/', as in "A/C". An object without a name of its own is given by
    // position instead: the nameless prefab instance in the last case is "objects[1]".
    const char* objectPath;
    // Component type, then field, then an index for a list element: "Door.route[1].wait" is the
    // wait of the second route entry. When the type itself is unknown there is no name to use, so
    // the position "components[0].type" stands in.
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

// Starts each test with an active scene of exactly one object, Keep, which carries a Door. A
// failed load that swapped the scene, added an object or removed Keep would therefore show up in
// the checks of ExpectFailure.
class SceneErrors : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestComponents(Registry::Global());
        keep_ = GameObject::Create("Keep");
        keep_->AddComponent<Door>();
        // The counter is static and outlives a test, so it is cleared here, after Keep got its
        // Door. From now on a nonzero count means that a load woke something.
        Door::awakeCount = 0;
    }
    void TearDown() override {
        // An empty path means that the test never asked for a content folder, so there is nothing
        // to delete.
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    std::filesystem::path ContentDir() {
        // The folder is made once per test and later calls return the same path, so files written
        // earlier in the test stay in place.
        if (dir_.empty()) {
            // The process id keeps test processes that run side by side out of each other's
            // folder. Tests within one process run in turn and TearDown removes the folder between
            // them, so they can share the name.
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
        // Both passes use the same source, so the second also shows that the first failure did not
        // disturb a later load.
        for (int way = 0; way < 2; ++way) {
            SCOPED_TRACE(way == 0 ? "LoadScene" : "BuildInto");
            // Only SceneLoadError is caught. An exception of another type leaves this function and
            // fails the test, so a raw parser or library error does not pass as a proper one.
            try {
                if (way == 0)
                    SceneFiles::LoadScene(source);
                else
                    SceneFiles::BuildInto(source);
                // Non-fatal, so the scene checks below still run and report what an unexpected
                // success did to the scene.
                ADD_FAILURE() << "no error";
            } catch (const SceneLoadError& e) {
                EXPECT_EQ(e.file(), file);
                EXPECT_EQ(e.objectPath(), objectPath);
                EXPECT_EQ(e.field(), field);
                const std::string what = e.what();
                // rfind with start position 0 can match only at the front, so this checks that the
                // message begins with the file and a colon.
                EXPECT_EQ(what.rfind(file + ":", 0), 0u) << what;
                // Errors about a whole file, such as one that cannot be read, have no object or
                // field. The message is then not searched for those parts, while the accessors
                // above must still return empty strings.
                if (!objectPath.empty()) {
                    EXPECT_NE(what.find("object '" + objectPath + "'"), std::string::npos) << what;
                }
                if (!field.empty()) {
                    EXPECT_NE(what.find("field '" + field + "'"), std::string::npos) << what;
                }
                EXPECT_NE(what.find(problem), std::string::npos) << what;
            }
            // Compares addresses: a new scene with equal contents would still count as a change.
            EXPECT_EQ(&engine.activeScene(), scene_);
            EXPECT_EQ(engine.activeScene().objectCount(), 1u);
            EXPECT_EQ(engine.activeScene().GetRootGameObjects(), std::vector<GameObject*>{keep_});
            EXPECT_EQ(Door::awakeCount, 0);
        }
        // Runs a frame after both failures, so that an object left behind and waiting to wake, or
        // an error logged late, is caught by the two checks that follow.
        engine.Step();
        EXPECT_EQ(Door::awakeCount, 0);
        EXPECT_TRUE(engine.log().Errors().empty());
    }

    Engine engine;
    // Reads engine in its initializer, so it has to stay declared after it: members are
    // initialized in order of declaration.
    Scene* scene_ = &engine.activeScene();
    GameObject* keep_ = nullptr;
    // Stays empty until ContentDir is called, which makes it the flag for whether a folder exists.
    std::filesystem::path dir_;
};
} // namespace

TEST_F(SceneErrors, EachErrorNamesFileObjectAndFieldAndLeavesNothing) {
    for (const ErrorCase& c : kCases) {
        // Adds the case's label to every failure reported inside ExpectFailure, which otherwise
        // would show only the helper's own lines.
        SCOPED_TRACE(c.what);
        ExpectFailure(c.json, "(JSON text)", c.objectPath, c.field, c.problem);
    }
}

TEST_F(SceneErrors, ErrorsInFilesNameTheFile) {
    // An absolute path serves as the source here, and the error is expected to give back the same
    // string as its file.
    const std::string scene = (ContentDir() / "broken.json").string();
    // The stream is a temporary, so it is closed and flushed at the end of this statement, before
    // the loader opens the file.
    std::ofstream(scene) << R"({"objects": [{"name": "A", "components": [{"type": "Door",
        "fields": {"partner": "Ghost"}}]}]})";
    ExpectFailure(scene, scene, "A", "Door.partner", "no object 'Ghost' in the file");

    // A broken prefab fails the scene that instances it, and what it built goes too.
    std::ofstream(ContentDir() / "prefabs" / "Broken.json")
        << R"({"objects": [{"name": "P", "components": [{"type": "Door"}],
                            "children": [{"name": "Q", "components": [{"type": "Nope"}]}]}]})";
    // The fault sits in Q inside the prefab, but the error is placed where the author of the scene
    // can find it: the instance objects[1] and its "prefab" key. Only the problem text comes from
    // inside the prefab.
    ExpectFailure(R"({"objects": [{"name": "A"}, {"prefab": "prefabs/Broken"}]})", "(JSON text)",
                  "objects[1]", "prefab", "unknown component type 'Nope'");

    // A content path is resolved against the content root and gets ".json" appended, and the error
    // shows the resolved file. The path that climbs out with ".." is refused as written, so there
    // the error repeats it unchanged.
    ExpectFailure("scenes/missing", (ContentDir() / "scenes/missing.json").string(), "", "",
                  "cannot read the file");
    ExpectFailure("../outside", "../outside", "", "", "not a content path");
}

TEST_F(SceneErrors, MalformedJsonGivesLineAndColumn) {
    // The third line is four spaces and {"name": "A",}. The opening brace is column 5, "A" takes
    // 14 to 16, the comma 17 and the stray brace 18, so both line and column count from 1.
    const std::string text = "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}";
    try {
        SceneFiles::LoadScene(text);
        // Fatal, unlike in ExpectFailure: without an exception there is no position left to check.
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
    // The prefab has itself as a child, so expanding it would never end. The loader has to notice
    // the cycle and report it at the outermost instance, in the scene text.
    std::ofstream(ContentDir() / "prefabs" / "Loop.json")
        << R"({"objects": [{"name": "L", "children": [{"prefab": "prefabs/Loop"}]}]})";
    ExpectFailure(R"({"objects": [{"prefab": "prefabs/Loop"}]})", "(JSON text)", "objects[0]",
                  "prefab", "the prefab contains itself");
}

namespace {
// Reserves the full size first: the longest use here, 100,000 times "]}", appends 200,000 bytes
// without regrowing.
std::string Repeat(std::string_view s, size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (size_t i = 0; i < n; ++i)
        out += s;
    return out;
}

// Wraps the inside of a "fields" object in a scene with one object A that has one Door. The caller
// passes bare pairs, such as "speed": 1e39, without the braces around them.
std::string DoorWith(const std::string& fields) {
    return R"({"objects": [{"name": "A", "components": [{"type": "Door", "fields": {)" + fields +
           "}}]}]}";
}

// Owns its strings, unlike ErrorCase, because many of these texts are put together at run time and
// would dangle behind a char pointer.
struct HostileCase {
    std::string what, json, objectPath, field, problem;
};

// Files a crash may cut, an older version may have written, or someone may have made to break
// the loader. Each fails with the loader's own error and leaves nothing behind.
std::vector<HostileCase> HostileCases() {
    const size_t deep = 100000;
    // 100,000 levels of children: the loader stops where the nesting passes 256 levels, at the
    // 128th object (each level of children takes an object and an array).
    std::string chain = R"({"objects": [)";
    // Each round opens an object and its children array, and each "]}" below closes one such pair.
    // The last "]}" closes the outer list and the root, so the text is well formed and depth is
    // its only fault.
    for (size_t i = 0; i < deep; ++i)
        chain += R"({"name": "L", "children": [)";
    chain += Repeat("]}", deep) + "]}";
    // The root object and its list are levels 1 and 2, so the nth nested object sits at level 2n +
    // 1. The 127th is at 255 and its children array at 256; the 128th would be at 257. The path
    // therefore has 127 names, one here and 126 from the loop, and the refused object is added as
    // "/children[0]".
    std::string deepPath = "L";
    for (int i = 1; i < 127; ++i)
        deepPath += "/L";
    // As a number field this fails at the outermost bracket. In a list field that bracket is the
    // list itself, so the first wrong value is its element 0, hence "Door.linked[0]".
    const std::string deepArrays = Repeat("[", deep) + Repeat("]", deep);
    // The shift binds tighter than the bar, so this is 1048576 | 1 = 1048577, one byte over the
    // limit.
    const std::string longName(size_t{1} << 20 | 1, 'n');
    // The numbers sit just past certain types: 1e39 fits a double but not a 32-bit float, whose
    // largest value is about 3.4e38; 1e400 fits neither; 4294967296 is 2^32, which would turn into
    // 0 if cut to 32 bits. Faults in the text as a whole, such as a repeated key or an oversized
    // string, name no object or field. The last text also holds an oversized string, so its
    // expected message requires the total size to be checked first.
    return {
        {"100,000 levels of children", chain, deepPath + "/children[0]", "",
         "objects nested deeper than 256 levels"},
        {"100,000 nested arrays in a field", DoorWith(R"("speed": )" + deepArrays), "A",
         "Door.speed", "expects a number, got an array"},
        {"100,000 nested arrays in a list field", DoorWith(R"("linked": )" + deepArrays), "A",
         "Door.linked[0]", "expects a path, a reference object or null"},
        {"a scene that is one huge number", "6e600", "", "",
         "a scene file is a JSON object with \"objects\", got a number 6e600"},
        {"a position past double range", R"({"objects": [{"name": "A",
           "transform": {"position": [1e400, 0, 0]}}]})",
         "A", "transform.position", "expects [x, y, z] within the range of a 32-bit float"},
        {"a position past float range", R"({"objects": [{"name": "A",
           "transform": {"position": [0, 1e300, 0]}}]})",
         "A", "transform.position", "within the range of a 32-bit float, got a number 1e300"},
        {"a float field past float range", DoorWith(R"("speed": 1e39)"), "A", "Door.speed",
         "expects a number within the range of a 32-bit float"},
        {"a float inside a list past float range", DoorWith(R"("route": [{"wait": -1e39}])"), "A",
         "Door.route[0].wait", "within the range of a 32-bit float"},
        {"an int field past double range", DoorWith(R"("opened": 1e400)"), "A", "Door.opened",
         "expects a 32-bit integer"},
        {"an int field past 64 bits", DoorWith(R"("opened": 123456789012345678901234567890)"), "A",
         "Door.opened", "expects a 32-bit integer"},
        {"a layer past double range", R"({"objects": [{"name": "A", "layer": 1e400}]})", "A",
         "layer", "expects an integer from 0 to 31"},
        {"an enum number past 32 bits", DoorWith(R"("team": 4294967296)"), "A", "Door.team",
         "4294967296 is not a value of Team (Red, Blue, Green)"},
        {"an enum number the type does not declare", DoorWith(R"("team": 3)"), "A", "Door.team",
         "3 is not a value of Team"},
        {"a reference to one of two roots of one name",
         R"({"objects": [{"name": "A", "components": [{"type": "Door", "fields": {"leaf": "B"}}]},
                        {"name": "B"}, {"name": "B"}]})",
         "A", "Door.leaf",
         "the path 'B' is ambiguous: objects[1] and objects[2] are both named 'B'"},
        {"a listener on one of two children of one name",
         R"({"objects": [{"name": "A", "components": [{"type": "Door", "fields": {
             "onOpened": [{"target": "A/Leaf", "component": "Door", "method": "Open"}]}}],
             "children": [{"name": "Leaf"}, {"name": "Leaf"}]}]})",
         "A", "Door.onOpened[0].target",
         "the path 'A/Leaf' is ambiguous: A/children[0] and A/children[1] are both named 'Leaf'"},
        {"a key twice in one object", "{\"objects\": [{\"name\": \"A\",\n \"name\": \"B\"}]}", "",
         "", "the key \"name\" appears twice in one object"},
        {"a name longer than 1 MiB", R"({"objects": [{"name": ")" + longName + R"("}]})", "", "",
         "a string longer than 1048576 bytes"},
        {"a text larger than 32 MiB",
         R"({"objects": [{"name": "A", "tag": ")" + std::string(size_t{32} << 20, 't') + "\"}]}",
         "", "", "larger than 33554432 bytes"},
    };
}
} // namespace

TEST_F(SceneErrors, HostileFilesFailWithTheLoadersErrorAndLeaveNothing) {
    // The returned vector lives until the loop ends, so the reference stays valid throughout.
    for (const HostileCase& c : HostileCases()) {
        SCOPED_TRACE(c.what);
        // Texts that do not start with '{' are file names: those cases go through a file.
        std::string source = c.json, file = "(JSON text)";
        if (c.json.front() != '{') {
            file = (ContentDir() / "hostile.json").string();
            // Binary mode keeps the bytes exactly as the case gives them.
            std::ofstream(file, std::ios::binary) << c.json;
            source = file;
        }
        ExpectFailure(source, file, c.objectPath, c.field, c.problem);
    }
}

TEST_F(SceneErrors, HostilePrefabFilesFailTheSceneThatInstancesThem) {
    // The same bare number as in the table above, now as a prefab: the message is unchanged, but
    // the place is that of the instance.
    std::ofstream(ContentDir() / "prefabs" / "Number.json") << "6e600";
    ExpectFailure(R"({"objects": [{"prefab": "prefabs/Number"}]})", "(JSON text)", "objects[0]",
                  "prefab", "a scene file is a JSON object with \"objects\", got a number 6e600");
    std::ofstream(ContentDir() / "prefabs" / "TwoGuns.json")
        << R"({"objects": [{"name": "P", "children": [{"name": "Gun"}, {"name": "Gun"}]}]})";
    // The instance has no "name", so the error calls it P, after the prefab's root. Override keys
    // are paths below that root, which makes "Gun" match both children.
    ExpectFailure(R"({"objects": [{"prefab": "prefabs/TwoGuns",
                                   "overrides": {"Gun": {"active": false}}}]})",
                  "(JSON text)", "P", "overrides.Gun",
                  "the path 'Gun' is ambiguous: P/children[0] and P/children[1]");
    // The prefab that the failed load read stays whole for the next one.
    SceneFiles::LoadScene(R"({"objects": [{"prefab": "prefabs/TwoGuns"}]})");
    // P and its two guns. Keep is gone, since a successful LoadScene replaces the scene.
    EXPECT_EQ(engine.activeScene().objectCount(), 3u);
}

// Equal names are an error only when a path has to choose between them. Nothing here refers to B
// or C, so all four objects load.
TEST_F(SceneErrors, RepeatedNamesThatNothingReferencesLoad) {
    SceneFiles::LoadScene(R"({"objects": [{"name": "B", "children": [{"name": "C"}, {"name": "C"}]},
                                          {"name": "B"}]})");
    EXPECT_EQ(engine.activeScene().objectCount(), 4u);
}

TEST_F(SceneErrors, AFileCutAtAnyByteFailsWithLineAndColumn) {
    // Packs in escapes, a negative exponent, literals, nested lists and references, so that cuts
    // land inside many kinds of token. In the raw string the backslashes reach the JSON parser as
    // written.
    const std::string scene = R"({"name": "Cut", "objects": [
  {"name": "A", "tag": "Player", "layer": 3, "transform": {"position": [1, 2.5, -3e2]},
   "components": [{"type": "Door", "fields": {"speed": 2, "label": "a\"b\u00e9", "team": "Blue",
     "partner": {"path": "B", "component": "Door"}, "codes": [1, 2, 3],
     "onOpened": [{"target": "B", "component": "Door", "method": "SetSpeed", "argument": 4}]}}],
   "children": [{"name": "Leaf", "active": false}]},
  {"name": "B", "components": [{"type": "Door", "fields": {"label": "ready"}}]}]}
)";
    SceneFiles::LoadScene(scene); // the whole file loads
    // A, Leaf and B. If the whole text did not load, failures of its cuts would prove nothing, so
    // the test stops here.
    ASSERT_EQ(engine.activeScene().objectCount(), 3u);
    engine.Step();
    // The whole file woke its Doors; clearing the count leaves only what the cuts might wake. The
    // Keep loaded next has no Door and adds nothing.
    Door::awakeCount = 0;
    // Back to a scene of one object, then every cut of the file fails to load.
    SceneFiles::LoadScene(R"({"objects": [{"name": "Keep"}]})");
    engine.Step();
    // The two loads replaced the scene that SetUp recorded, and the loop compares addresses, so
    // the new one has to be recorded.
    scene_ = &engine.activeScene();
    keep_ = scene_->GetRootGameObjects().at(0);
    const std::string file = (ContentDir() / "cut.json").string();
    // Starts with an empty file. A cut that dropped only the newline would leave a complete object
    // and load, so the loop ends before it. Writing n + 2 on the left avoids subtracting from an
    // unsigned size.
    for (size_t n = 0; n + 2 < scene.size(); ++n) { // the last two bytes are "}\n"
        SCOPED_TRACE("cut after " + std::to_string(n) + " bytes");
        // Goes through a file because an empty text does not start with '{' and would be taken for
        // a file name. Truncation drops the previous cut.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << scene.substr(0, n);
        try {
            SceneFiles::LoadScene(file);
            ADD_FAILURE() << "no error";
        } catch (const SceneLoadError& e) {
            EXPECT_EQ(e.file(), file);
            EXPECT_GT(e.line(), 0) << e.what();
            EXPECT_NE(std::string(e.what()).find("malformed JSON"), std::string::npos) << e.what();
        }
        // Fatal, so that a damaged scene stops the test instead of repeating the failure for each
        // remaining cut.
        ASSERT_EQ(&engine.activeScene(), scene_);
        ASSERT_EQ(engine.activeScene().objectCount(), 1u);
    }
    engine.Step();
    EXPECT_EQ(Door::awakeCount, 0);
    EXPECT_TRUE(engine.log().Errors().empty());
}
