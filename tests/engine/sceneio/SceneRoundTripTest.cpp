/*
 * Checks that a scene survives being written and read again: a scene that uses many kinds of field
 * is loaded, dumped, loaded from that dump and dumped once more, and both texts must be equal. The
 * prefab file and the badge asset that the scene refers to are set up first, because the load
 * resolves them by name. Spot checks on the first dump then show that values really reached the
 * text.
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

TEST(SceneRoundTrip, LoadDumpLoadDumpGivesTheSameText) {
    RegisterTestComponents(Registry::Global());
    Engine engine;
    // The process id in the name keeps test processes that run at the same time out of each
    // other's files.
    const auto dir =
        std::filesystem::temp_directory_path() / ("sceneio-roundtrip-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "prefabs");
    Resources::SetContentRoot(dir.string());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the scene load needs it.
    std::ofstream(dir / "prefabs" / "Crate.json") << R"({"objects": [{"name": "Crate",
        "components": [{"type": "Door", "fields": {"leaf": "Crate/Lid", "speed": 0.1}}],
        "children": [{"name": "Lid", "transform": {"rotation": [10, 20, 30]}}]}]})";
    Resources::Add("badges/gold", std::make_unique<Badge>());

    // Covers the awkward cases: escapes in a string, a null in a list, an empty route entry, an
    // angle above 360, and an enum given by number (5 is Green). The partner's index 1 selects the
    // second of the two Doors on Yard.
    SceneFiles::LoadScene(R"({"name": "Depot", "objects": [
      {"name": "Hub", "tag": "Player", "layer": 8,
       "transform": {"position": [0.1, -2.5, 1e-3], "rotation": [0, 90, 0], "scale": [1, 2, 1]},
       "components": [
         {"type": "Door", "fields": {
            "speed": 0.3, "opened": -7, "locked": true, "label": "h\"i\n", "team": "Green",
            "leaf": "Hub/Arm", "hinge": "Yard", "partner": {"path": "Yard", "component": "Door",
                                                           "index": 1},
            "badge": "badges/gold", "spawn": {"prefab": "prefabs/Crate"}, "prefab": "prefabs/Crate",
            "linked": ["Yard", null], "codes": [1, -2, 3],
            "route": [{"point": [1, 2, 3], "wait": 0.25, "marker": "Hub"}, {}],
            "flags": [false, true], "size": [1.5, 2], "extra": [1, 2, 3, 4],
            "tilt": [0.1, 0.2, 0.3, 0.9], "tint": [0.2, 0.4, 0.6],
            "onOpened": [{"target": "Yard", "component": "Door", "method": "SetLabel",
                          "argument": "go"},
                         {"target": "Hub/Arm", "method": "SetActive", "argument": false},
                         {"target": "Yard", "component": "Door", "method": "Link",
                          "argument": {"path": "Hub", "component": "Door"}}],
            "onSpeed": [{"target": "Yard", "component": "Door", "method": "SetSpeed"}]}},
         {"type": "Marker", "fields": {"id": 3}}],
       "children": [{"name": "Arm", "active": false,
                     "transform": {"rotation": [45.5, 0, 370]}}]},
      {"name": "Yard", "components": [{"type": "Door", "enabled": false},
                                      {"type": "Door", "fields": {"team": 5}}]},
      {"prefab": "prefabs/Crate", "name": "Crate1", "transform": {"position": [3, 0, 0]},
       "overrides": {"Lid": {"active": false}}}]})");

    const std::string first = SceneFiles::DumpScene(engine.activeScene());
    SceneFiles::LoadScene(first);
    const std::string second = SceneFiles::DumpScene(engine.activeScene());
    // Dump is compared with dump, not with the input, whose spacing and number forms such as 1e-3
    // need not come back. Equality alone would also hold if both dumps lost the same field, hence
    // the spot checks below.
    EXPECT_EQ(first, second);

    // The dump carries what was loaded (spot checks on the text itself).
    for (const char* part :
         {"\"name\": \"Depot\"", "\"team\": \"Green\"", "\"enabled\": false",
          "\"prefab\": \"prefabs/Crate\"", "\"index\": 1", "\"method\": \"SetLabel\"",
          "\"argument\": \"go\"", "\"name\": \"Crate1\"", "\"label\": \"h\\\"i\\n\"", "0.3,"})
        EXPECT_NE(first.find(part), std::string::npos) << part << "\n" << first;

    // Written from a subtree, references leaving it are null.
    const std::string yard = SceneFiles::DumpObject(*GameObject::Find("Yard"));
    EXPECT_NE(yard.find("\"partner\": null"), std::string::npos) << yard;
    // The checks above are EXPECTs, so a failed one still lets the test reach this cleanup.
    std::filesystem::remove_all(dir);
}
