/*
 * Builds game objects, attaches their components and looks objects up by name, path or tag. A new
 * object is handed to its scene, which owns it from then on, and callers keep plain pointers.
 * Changes to components, layer or active state are written to the object first and then reported
 * to the engine, so the engine sees the new state. The lookups and the type searches in the header
 * share one walker that visits the active scene and then the scene of kept objects.
 */
#include "engine/core/GameObject.h"

#include <stdexcept>
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// The function-local static looks the number up on first use, so later objects skip the type
// lookup.
uint32_t TransformTypeNumber() {
    static const uint32_t number = detail::ComponentTypeNumber(typeid(Transform));
    return number;
}
} // namespace

// The Transform is wired by hand because AddComponent refuses one. It becomes the first entry of
// components_, which owns it, while transform_ is a plain pointer to the same object.
GameObject::GameObject(std::string n, Scene& scene, bool active) : activeSelf_(active) {
    name = std::move(n);
    (void)scene;
    auto t = std::unique_ptr<Transform>(new Transform());
    t->gameObject_ = this;
    t->typeNumber_ = TransformTypeNumber();
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, bool active) {
    Engine& e = Engine::Current();
    Scene& scene = *e.creationScene();
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), scene, active));
    GameObject* go = owned.get();
    // A new object has no parent yet, so its own flag alone decides this. It is set before the
    // scene and the engine get to see the object.
    go->activeInHierarchy_ = active;
    scene.Add(std::move(owned));
    e.OnObjectCreated(*go);
    return go;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) throw std::out_of_range("layer must be within 0..31");
    if (layer == layer_) return;
    layer_ = layer;
    // Works without an engine too: the layer is stored and nobody is told.
    if (Engine* e = Engine::TryCurrent()) e->NoteLayerChange();
}

void GameObject::SetActive(bool active) {
    // Setting the same value again, or touching a destroyed object, tells the engine nothing.
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    Engine::Current().OnActiveChanged(*this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) throw std::invalid_argument("AddComponent: no component");
    // The cast also catches types derived from Transform, which the template overload's exact type
    // check lets through.
    if (dynamic_cast<Transform*>(component.get()))
        throw std::invalid_argument("every GameObject already has a Transform");
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
}

// Both AddComponent forms end here. The back pointer, type number and behaviour pointer are filled
// in before the component joins the list, so nobody finds it half set up. If the object is
// destroyed, the throw also frees the component, since this call owns it.
void GameObject::Attach(std::unique_ptr<Component> component) {
    if (destroyed_) throw std::logic_error("AddComponent on a destroyed object '" + name + "'");
    component->gameObject_ = this;
    const Component& added = *component; // typeid of a plain reference: no call in its operand
    component->typeNumber_ = detail::ComponentTypeNumber(typeid(added));
    component->asBehaviour_ = dynamic_cast<Behaviour*>(component.get());
    // Read before the move below, which leaves component null.
    Behaviour* b = component->asBehaviour_;
    components_.push_back(std::move(component));
    if (Engine* e = Engine::TryCurrent()) e->NoteStructureChange();
    // Comes last, when the behaviour is already in components_ and can find its object and
    // siblings.
    if (b) Engine::Current().Reconcile(*b);
}

// For A with children B and D, where B has child C, the result is A, B, C, D. It appends to out
// without clearing it.
void GameObject::CollectSubtree(std::vector<GameObject*>& out) {
    out.push_back(this);
    for (size_t i = 0; i < transform_->children().size(); ++i)
        transform_->children()[i]->gameObject().CollectSubtree(out);
}

// Splits off the first segment and leaves the rest to Transform::Find: "A/B/C" looks for a root
// named "A", then for "B/C" below it.
static GameObject* FindByPath(Engine& e, std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    GameObject* found = nullptr;
    detail::ForEachLiveObject(false, [&](GameObject& go) {
        if (go.transform().parent() || go.name != head) return true;
        Transform* t = slash == std::string_view::npos
                           ? &go.transform()
                           : go.transform().Find(path.substr(slash + 1));
        // The walker only vouches for the root being active, so the object at the end of the path
        // is tested here. On a miss the search goes on, because another root may have the same
        // name.
        if (t && t->gameObject().activeInHierarchy()) {
            found = &t->gameObject();
            return false;
        }
        return true;
    });
    (void)e;
    return found;
}

// A leading slash limits the search to roots: "/Door" finds only a root named "Door", while "Door"
// matches at any depth.
GameObject* GameObject::Find(std::string_view nameOrPath) {
    Engine& e = Engine::Current();
    if (!nameOrPath.empty() && nameOrPath.front() == '/')
        return FindByPath(e, nameOrPath.substr(1));
    if (nameOrPath.find('/') != std::string_view::npos) return FindByPath(e, nameOrPath);
    GameObject* found = nullptr;
    detail::ForEachLiveObject(false, [&](GameObject& go) {
        if (go.name != nameOrPath) return true;
        found = &go;
        return false;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    detail::ForEachLiveObject(false, [&](GameObject& go) {
        if (go.tag != tag) return true;
        found = &go;
        return false;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    detail::ForEachLiveObject(false, [&](GameObject& go) {
        if (go.tag == tag) out.push_back(&go);
        return true;
    });
    return out;
}

namespace detail {
size_t ChildCount(const GameObject& go) {
    return go.transform().children().size();
}
GameObject& ChildObject(const GameObject& go, size_t index) {
    return go.transform().children().at(index)->gameObject();
}
GameObject* ParentObject(const GameObject& go) {
    Transform* p = go.transform().parent();
    return p ? &p->gameObject() : nullptr;
}

// The visitor returns true to continue and false to stop. Destroyed objects are skipped even when
// inactive ones are wanted.
void ForEachLiveObject(bool includeInactive, const std::function<bool(GameObject&)>& visit) {
    Engine& e = Engine::Current();
    bool goOn = true;
    auto each = [&](Scene& s) {
        s.ForEachObject([&](GameObject& go) {
            // This callback returns nothing, so it cannot end the scene's walk; once goOn is false
            // the remaining objects are passed over.
            if (!goOn || go.isDestroyed()) return;
            if (!includeInactive && !go.activeInHierarchy()) return;
            goOn = visit(go);
        });
    };
    each(e.activeScene());
    if (goOn) each(e.dontDestroyScene());
}
} // namespace detail

void Destroy(Object* object, float delay) {
    if (!object) return;
    Engine::Current().QueueDestroy(*object, delay);
}

void DestroyImmediate(Object* object) {
    if (!object) return;
    Engine::Current().DestroyNow(*object);
}

} // namespace engine
