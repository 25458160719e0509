#pragma once
// Component: something attached to a GameObject. Its lifetime is its object's (or until it is
// destroyed on its own). Scripted components derive from Behaviour; see Behaviour.h for the
// lifecycle.
#include <string>
#include <string_view>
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

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    Behaviour* asBehaviour_ = nullptr;
    bool destroyed_ = false; // destruction has begun
    bool destroyQueued_ = false;
};

} // namespace engine

#include "engine/core/GameObject.h"
