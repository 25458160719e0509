#pragma once
// GameObject: a named thing in a scene with a Transform, components, a tag and a layer.
//
// Created with GameObject::Create in the active scene (or the scene being built). Active-ness:
// activeSelf is the object's own flag; activeInHierarchy also needs every parent active. Finding
// by name, tag or type sees active objects only; children by position and GetComponent on a known
// object see inactive ones too.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    // ---- Creation and destruction ----
    // A new object in the active scene, active unless told otherwise. Components added to an
    // active object wake (Awake, OnEnable) at once; build inactive objects to configure first.
    static GameObject* Create(std::string name = "GameObject", bool active = true);
    ~GameObject() override;

    // ---- State ----
    std::string tag = "Untagged";
    int layer() const { return layer_; }
    void SetLayer(int layer); // 0..31, throws std::out_of_range otherwise
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    Scene* scene() const { return scene_; }
    bool isDestroyed() const { return destroyed_; }

    Transform& transform() const { return *transform_; }

    // ---- Components ----
    template <class T, class... A> T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        static_assert(!std::is_same_v<T, Transform>, "every GameObject already has a Transform");
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Attaches a component made elsewhere (the reflection factories).
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get()); t && !c->isDestroyed()) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get()); t && !c->isDestroyed()) out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // ---- Finding (active objects only) ----
    // By name, or by a path "Parent/Child" from a root object.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static GameObject* FindGameObjectWithTag(std::string_view tag) { return FindWithTag(tag); }
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class Engine;
    friend class Transform;
    friend class Scene;
    GameObject(std::string name, Scene& scene, bool active);
    void Attach(std::unique_ptr<Component> component);
    void CollectSubtree(std::vector<GameObject*>& out); // pre-order, this first

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    size_t sceneIndex_ = 0;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    bool awakePending_ = false;
};

// ---- Object-wide operations ----
// Destroys at the end of the frame, or `delay` seconds (scaled) later. Destroying a game object
// destroys its children and components. A null or already destroyed object is ignored.
void Destroy(Object* object, float delay = 0.f);
template <class T> void Destroy(const Ref<T>& object, float delay = 0.f) {
    Destroy(object.get(), delay);
}
void DestroyImmediate(Object* object);
// Keeps the object (a root, or the root of the given object) across scene loads.
void DontDestroyOnLoad(Object* object);

namespace detail {
void ForEachLiveObject(bool includeInactive, const std::function<bool(GameObject&)>& visit);
}

// The first component of type T on an active object (disabled behaviours included).
template <class T> T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    detail::ForEachLiveObject(includeInactive, [&](GameObject& go) {
        found = go.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}
// Every component of type T on active objects, into `out` (emptied first; its storage is kept,
// so a caller asking every frame allocates nothing once it has grown).
template <class T> void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) {
    out.clear();
    detail::ForEachLiveObject(includeInactive, [&](GameObject& go) {
        for (const auto& c : go.components())
            if (auto* t = detail::ComponentAs<T>(c.get()); t && !c->isDestroyed()) out.push_back(t);
        return true;
    });
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    FindObjectsOfType(out, includeInactive);
    return out;
}

// ---- Template definitions shared with Component ----
namespace detail {
size_t ChildCount(const GameObject& go);
GameObject& ChildObject(const GameObject& go, size_t index);
GameObject* ParentObject(const GameObject& go);
} // namespace detail

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (size_t i = 0; i < detail::ChildCount(*this); ++i)
        if (T* t = detail::ChildObject(*this, i).GetComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}
template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>())
        out.push_back(t);
    for (size_t i = 0; i < detail::ChildCount(*this); ++i)
        for (T* t : detail::ChildObject(*this, i).GetComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}
template <class T> T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = detail::ParentObject(*g))
        if (T* c = g->GetComponent<T>()) return c;
    return nullptr;
}
// Inline: read by nearly every component every frame.
inline Transform& Component::transform() const {
    return gameObject_->transform();
}
template <class T> T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T> std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

} // namespace engine
