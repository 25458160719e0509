#pragma once
// Prefab: an asset holding a template object tree that Instantiate copies.
//
// The template lives outside every scene (Find and FindObjectsOfType never see it) and never
// wakes. Its root is an ordinary GameObject, so a `Ref<GameObject>` field may name a prefab
// ({"prefab": "prefabs/Enemy"} in a scene file) as well as a scene object, and
// `Instantiate(enemy.get(), position, rotation)` works for both; `Ref<Prefab>` fields name the
// asset itself ("prefabs/Enemy").
//
// Prefab files (content/prefabs/*.json) are read by the loader of engine/sceneio.
#include <memory>
#include <string>
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

class Prefab final : public Object {
public:
    ~Prefab() override;

    // ---- Making prefabs ----
    // A prefab holding a copy of `original` and its children (components, reflected fields,
    // references inside the tree remapped to the copy). The original is untouched.
    static std::unique_ptr<Prefab> FromObject(GameObject& original);
    // Moves `root` and its children into a new prefab. The tree must not have woken: build it
    // while Awake is suspended (Engine::SuspendAwake), as the prefab file loader does.
    static std::unique_ptr<Prefab> Adopt(GameObject& root);

    // ---- Using them ----
    // The template's root (active in itself, but inactive in the hierarchy: it never wakes).
    GameObject& root() const;

private:
    Prefab() = default;
    void TakeTree(GameObject& root);

    std::unique_ptr<Scene> storage_;
    Ref<GameObject> holder_; // inactive parent of the template root
    Ref<GameObject> root_;
};

} // namespace engine
