#pragma once
// Component: something attached to a GameObject. Its lifetime is its object's (or until it is
// destroyed on its own). Scripted components derive from Behaviour; see Behaviour.h for the
// lifecycle.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Behaviour;
class Visitor; // reflection (engine/reflect)

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // Components of the same game object (inactive ones included).
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Lists the scene-configured fields (and run-time state) for reflection: scene files,
    // Instantiate and debug dumps. Override in every component with fields.
    virtual void Reflect(Visitor& visitor);

    // Cached at attach time: non-null when this component is a Behaviour.
    Behaviour* asBehaviour() const { return asBehaviour_; }
    bool isDestroyed() const { return destroyed_; }
    bool hasGameObject() const { return gameObject_ != nullptr; }
    // A small number naming this component's own (most derived) type, the same for every
    // component of that type in the process; 0 until it is attached to a game object.
    uint32_t typeNumber() const { return typeNumber_; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    Behaviour* asBehaviour_ = nullptr;
    uint32_t typeNumber_ = 0;
    bool destroyed_ = false; // destruction has begun
    bool destroyQueued_ = false;
};

namespace detail {
// The type number of a component type (numbers start at 1).
uint32_t ComponentTypeNumber(const std::type_info& type);

// Whether components of each type number are a T, found once per pair of types by a
// dynamic_cast and remembered (0 not yet known, 1 a T, 2 not a T). For a T that is not a
// Component (an interface a component also implements), where the T sits from the Component is
// remembered too: inside objects of one most-derived type that distance never changes. Type
// numbers beyond the table are cast every time.
template <class T> struct ComponentKinship {
    static constexpr uint32_t kTypes = 1024;
    static inline std::atomic<uint8_t> known[kTypes];
    static inline std::atomic<std::ptrdiff_t> offset[kTypes]; // used for non-Component T only
};

// The component as a T (derived types found by a base type, interfaces by a cross-cast), or
// null: what dynamic_cast<T*> gives, at the price of one table read once the pair of types has
// been seen.
template <class T> T* ComponentAs(Component* c) {
    using Kinship = ComponentKinship<std::remove_cv_t<T>>;
    constexpr bool kComponentType = std::is_base_of_v<Component, std::remove_cv_t<T>>;
    const uint32_t type = c->typeNumber();
    if (type == 0 || type >= Kinship::kTypes) return dynamic_cast<T*>(c);
    std::atomic<uint8_t>& known = Kinship::known[type];
    const uint8_t answer = known.load(std::memory_order_acquire);
    if (answer == 2) return nullptr;
    if (answer == 1) {
        if constexpr (kComponentType)
            return static_cast<T*>(c);
        else
            return reinterpret_cast<T*>(reinterpret_cast<char*>(c) +
                                        Kinship::offset[type].load(std::memory_order_relaxed));
    }
    T* t = dynamic_cast<T*>(c);
    if constexpr (!kComponentType) {
        if (t)
            Kinship::offset[type].store(reinterpret_cast<const char*>(t) -
                                            reinterpret_cast<const char*>(c),
                                        std::memory_order_relaxed);
    }
    known.store(t ? 1 : 2, std::memory_order_release);
    return t;
}
} // namespace detail

} // namespace engine

#include "engine/core/GameObject.h"
