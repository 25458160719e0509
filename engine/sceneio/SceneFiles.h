#pragma once
// Scene and prefab files (JSON) <-> objects.
//
// A file holds root objects; prefab files hold exactly one:
//
//   {"name": "Mission",
//    "objects": [
//      {"name": "HUD", "tag": "Untagged", "layer": 5, "active": true,
//       "transform": {"position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
//       "components": [{"type": "StatusBar", "enabled": true, "fields": {
//           "panel": "HUD/ObjectivePanel",                        // a GameObject, Transform...
//           "door": {"path": "Gate/Leaf", "component": "Door"},   // a given component type
//           "enemy": {"prefab": "prefabs/Enemy"},                 // a prefab's template
//           "icon": "sprites/machine",                            // an asset (Ref<Sprite>)
//           "kind": "Sniper",                                     // enum value name (or 2)
//           "onDone": [{"target": "Gate", "component": "Door", "method": "SetSpeed",
//                       "argument": 3}]}}],                       // persistent listeners
//       "children": [{"name": "ObjectivePanel"}]},
//      {"prefab": "prefabs/Enemy", "name": "Guard", "transform": {"position": [4, 0, 2]},
//       "overrides": {".": {"components": [{"type": "Enemy", "fields": {"hp": 50}}]},
//                     "Gun": {"active": false}}}]}
//
// Object keys are optional except that a prefab instance needs "prefab". Rotations are Euler
// degrees; transforms are local. A reference is a path from a root object of the same file
// (objects defined later in the file included); a string names the first component of the
// field's type on that object, {"component": T, "index": n} a given one. Asset references are
// asset paths (engine::Resources). A listener without "argument" passes the event's own argument
// on when the method takes one of that kind. Prefab overrides are keyed by the path below the
// instance root ("." is the root) and patch name, tag, layer, active, transform and the fields
// of components (the first of each "type", or "index").
//
// Sections: errors · loading · prefabs · writing.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/reflect/Prefab.h"

namespace engine {

// ---- Errors ----
// Unknown type, unknown field or key, wrong value kind (a number a 32-bit float or integer does
// not hold, an enum value its type does not declare), unresolvable or ambiguous reference (a path
// two objects of one parent fit), malformed JSON (a key twice in one object), a limit passed.
// what() reads "<file>: object '<path>', field '<field>': <problem>"; for malformed JSON
// "<file>:<line>:<column>: malformed JSON: <problem>". Nothing of the file is left when thrown.
class SceneLoadError : public std::runtime_error {
public:
    SceneLoadError(std::string file, std::string objectPath, std::string field, std::string problem,
                   int line = 0, int column = 0);
    const std::string& file() const { return file_; }
    const std::string& objectPath() const { return objectPath_; }
    const std::string& field() const { return field_; }
    const std::string& problem() const { return problem_; }
    int line() const { return line_; }
    int column() const { return column_; }

private:
    std::string file_, objectPath_, field_, problem_;
    int line_, column_;
};

class SceneFiles {
public:
    // ---- Limits ----
    // Far above any real scene, they keep a damaged or hostile file from exhausting the stack or
    // the memory: a file (or JSON text) larger than kMaxFileBytes, arrays and objects nested
    // deeper than kMaxDepth (objects about half as deep: each level of children takes two), a
    // string longer than kMaxStringBytes and more than kMaxValues JSON values are errors.
    static constexpr size_t kMaxFileBytes = size_t{32} << 20; // 32 MiB
    static constexpr int kMaxDepth = 256;
    static constexpr size_t kMaxStringBytes = size_t{1} << 20; // 1 MiB
    static constexpr size_t kMaxValues = size_t{1} << 21;      // 2,097,152

    // ---- Loading ----
    // `source` is JSON text (it starts with '{') or a file: a path ending in ".json" is read as
    // it stands, anything else as <Resources::contentRoot()>/<source>.json ("scenes/Mission").
    // Components come from Registry::Global(). Every object of the file exists, with fields set
    // and references resolved, before any Awake.

    // Replaces the active scene by the file's (old objects get OnDisable/OnDestroy, the new ones
    // wake). The scene is named by the file's "name", else by the file name. On error the
    // active scene is untouched.
    static Scene& LoadScene(std::string_view source, int buildIndex = -1);
    // Creates the file's objects in the engine's current creation scene (the active scene, or
    // the one being built: SceneManager builders call this) and returns its root objects. They
    // wake when this returns, unless Awake is suspended around it (a scene build).
    static std::vector<GameObject*> BuildInto(std::string_view source);

    // ---- Prefabs ----
    // Registers the loader that makes Resources::Load<Prefab>("prefabs/Enemy") read
    // <contentRoot>/prefabs/Enemy.json, once per engine (LoadScene and BuildInto do it too).
    // A missing file loads as null; a broken one throws SceneLoadError.
    static void RegisterPrefabLoader();
    // Reads a prefab file (one root object) into a new, unregistered Prefab.
    static std::unique_ptr<Prefab> LoadPrefab(std::string_view source);

    // ---- Writing ----
    // The scene's root objects, or one object and its children, in the same format (a prefab
    // file for DumpObject). References to objects outside what is written are written as null,
    // prefab instances as plain objects. Loading a dump and dumping again gives the same text.
    static std::string DumpScene(const Scene& scene);
    static std::string DumpObject(const GameObject& root);
};

} // namespace engine
