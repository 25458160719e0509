/*
 * Builds prefabs by parking an object tree under an inactive holder in a private scene. FromObject
 * copies the original first and hands the copy to Adopt, which moves the tree in through TakeTree.
 */
#include "engine/reflect/Prefab.h"

#include <stdexcept>
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Instantiate.h"

namespace engine {

Prefab::~Prefab() = default;

std::unique_ptr<Prefab> Prefab::FromObject(GameObject& original) {
    Engine& engine = Engine::Current();
    // Awake stays suspended until the copy sits under the inactive holder; resuming earlier would
    // let it wake. Both exits must resume it.
    engine.SuspendAwake();
    GameObject* copy = nullptr;
    try {
        copy = detail::InstantiateImpl(&original, {}, nullptr);
        // Undoes what instantiating changes: the "(Clone)" suffix, and the world placement taken
        // for a copy without a parent.
        copy->name = original.name;
        copy->transform().SetLocalPosition(original.transform().localPosition());
        copy->transform().SetLocalRotation(original.transform().localRotation());
        auto prefab = Adopt(*copy);
        engine.ResumeAwake();
        return prefab;
    } catch (...) {
        if (copy) DestroyImmediate(copy);
        engine.ResumeAwake();
        throw;
    }
}

std::unique_ptr<Prefab> Prefab::Adopt(GameObject& root) {
    std::unique_ptr<Prefab> prefab(new Prefab());
    prefab->TakeTree(root);
    return prefab;
}

void Prefab::TakeTree(GameObject& root) {
    Engine& engine = Engine::Current();
    name = root.name;
    storage_ = std::make_unique<Scene>("Prefab " + root.name, -1);
    GameObject* holder = GameObject::Create(root.name, false);
    // Passing false keeps the root's local placement. Only the holder is moved to the scene
    // afterwards, so the root must already be its child.
    root.transform().SetParent(&holder->transform(), false);
    engine.MoveToScene(*holder, *storage_);
    holder_ = holder;
    root_ = &root;
}

GameObject& Prefab::root() const {
    return *root_;
}

} // namespace engine
