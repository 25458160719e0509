#pragma once
// Instantiate: deep copies of object trees (scene objects, templates and prefabs).
//
// The copy has the original's names, tags, layers, active flags, local placements, every
// component (made by its registered factory, so every component type must be registered) with
// every reflected field copied, and the enabled flags of behaviours. References (Ref fields and
// scene-file listeners) that point into the copied tree are remapped to the copy; references
// outside it stay as they are. Run-time listeners are not copied.
//
// The copy wakes (Awake, OnEnable) as new objects do, but only once all of it exists, so an
// Awake may read any copied field of any copied component. A copy of an inactive original is
// inactive. The copy's root is named "<name>(Clone)" and goes into the scene objects are being
// created in (the active scene, or the one being built), or under `parent`.
//
//   auto* enemy = engine::Instantiate(enemyTemplate.get(), spawn.position(), Identity());
//   Door* door = engine::Instantiate(doorTemplate);  // a component: the same one on the copy
//
// Placement: without a parent the copy takes the original's world position and rotation; with
// `parent` it keeps the original's local placement under the parent (or its world placement
// when worldPositionStays); with a position and rotation it is placed there. A null original
// throws std::invalid_argument; an unregistered component type std::logic_error (nothing of
// the copy is left then).
#include <type_traits>
#include <unordered_map>
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/Registry.h"

namespace engine {

namespace detail {
struct Placement {
    enum Mode { Keep, UnderParent, At } mode = Keep;
    Transform* parent = nullptr;
    bool worldPositionStays = false;
    Vector3 position{0.f};
    Quaternion rotation{1.f, 0.f, 0.f, 0.f};
};
using CopyMap = std::unordered_map<const Object*, Object*>;
GameObject* InstantiateImpl(GameObject* original, const Placement& placement, CopyMap* map);
} // namespace detail

// ---- Game objects and prefabs ----
GameObject* Instantiate(GameObject* original);
GameObject* Instantiate(GameObject* original, Transform* parent, bool worldPositionStays = false);
GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(Prefab* prefab);
GameObject* Instantiate(Prefab* prefab, Transform* parent, bool worldPositionStays = false);
GameObject* Instantiate(Prefab* prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// ---- Components: copies the component's object, returns the same component on the copy ----
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(T* original) {
    detail::CopyMap map;
    detail::InstantiateImpl(original ? &original->gameObject() : nullptr, {}, &map);
    return static_cast<T*>(map.at(original));
}
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(T* original, Transform* parent,
                                                        bool worldPositionStays = false) {
    detail::CopyMap map;
    detail::Placement p;
    if (parent) p = {detail::Placement::UnderParent, parent, worldPositionStays};
    detail::InstantiateImpl(original ? &original->gameObject() : nullptr, p, &map);
    return static_cast<T*>(map.at(original));
}
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(T* original, const Vector3& position,
                                                        const Quaternion& rotation,
                                                        Transform* parent = nullptr) {
    detail::CopyMap map;
    detail::InstantiateImpl(original ? &original->gameObject() : nullptr,
                            {detail::Placement::At, parent, false, position, rotation}, &map);
    return static_cast<T*>(map.at(original));
}

// ---- Refs: the referenced object (a null Ref throws std::invalid_argument) ----
template <class T, class... A> auto Instantiate(const Ref<T>& original, A&&... args) {
    return Instantiate(original.get(), std::forward<A>(args)...);
}

} // namespace engine
