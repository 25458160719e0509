/*
 * Clones a GameObject tree in two passes: the first creates all objects and components and records
 * original-to-copy pairs in a map, the second copies reflected fields and redirects references
 * through that map. The public overloads only choose a placement and hand over to InstantiateImpl,
 * which keeps Awake suspended until the copy is filled and placed. If a pass throws, the partial
 * copy is destroyed and the exception goes on to the caller.
 */
#include "engine/reflect/Instantiate.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/reflect/PersistentCall.h"

namespace engine {

namespace {
// Every field and property one Reflect call lists, in order.
struct FieldCollector final : Visitor {
    // The name and property are owned copies, but value points into the reflected object, so a
    // slot must not outlive that object.
    struct Slot {
        std::string name;
        void* value;
        const FieldType* type;
        std::unique_ptr<PropertyAccess> property; // set for properties (value is null then)
    };
    std::vector<Slot> slots;
    void Visit(std::string_view name, void* value, const FieldType& type) override {
        slots.push_back({std::string(name), value, &type, nullptr});
    }
    void VisitProperty(std::string_view name, const PropertyAccess& property) override {
        slots.push_back({std::string(name), nullptr, &property.type(), property.Clone()});
    }
};

// CopyNode must finish for the whole tree before CopyFields runs, because a field may refer to an
// object that comes later in the tree.
class TreeCopier {
public:
    TreeCopier(const Registry& registry, detail::CopyMap& map) : registry_(registry), map_(map) {}

    // Creates the copy of `src` and its children (objects and components, no fields yet).
    GameObject& CopyNode(GameObject& src, Transform* parent) {
        GameObject* dst = GameObject::Create(src.name, src.activeSelf());
        // The first object created is the top of the copy. It is recorded at once so that
        // InstantiateImpl can destroy the partial tree if a later step throws.
        if (!root_) root_ = dst;
        map_[&src] = dst;
        // Transforms never enter pairs_, so they are mapped here and their pose is copied by hand
        // below.
        map_[&src.transform()] = &dst->transform();
        dst->tag = src.tag;
        dst->SetLayer(src.layer());
        Transform& t = dst->transform();
        if (parent) t.SetParent(parent, false);
        t.SetLocalPosition(src.transform().localPosition());
        t.SetLocalRotation(src.transform().localRotation());
        t.SetLocalScale(src.transform().localScale());
        for (size_t i = 0; i < src.components().size(); ++i) {
            Component* c = src.components()[i].get();
            // Create has already given the copy its transform, and destroyed components are not
            // carried over.
            if (c == &src.transform() || c->isDestroyed()) continue;
            const TypeEntry* entry = registry_.Find(typeid(*c));
            if (!entry || !entry->factory)
                throw std::logic_error("Instantiate: the component type " + c->TypeName() +
                                       " on '" + src.transform().GetPath() + "' is not registered");
            Component* made = dst->AddComponent(entry->factory());
            map_[c] = made;
            pairs_.emplace_back(c, made);
        }
        // Loops over its own copy of the list, so the recursion cannot disturb the iteration.
        const std::vector<Transform*> children = src.transform().children();
        for (Transform* child : children)
            CopyNode(child->gameObject(), &t);
        return *dst;
    }

    // Copies every reflected field, once all objects exist (references are remapped).
    void CopyFields() {
        for (auto [src, dst] : pairs_) {
            // CopySlots names the source owner in its errors, and CopyEvent uses both owners to
            // find and add persistent calls.
            srcOwner_ = src;
            dstOwner_ = dst;
            FieldCollector s, d;
            src->Reflect(s);
            dst->Reflect(d);
            CopySlots(s, d, "");
            Behaviour* sb = src->asBehaviour();
            if (Behaviour* db = dst->asBehaviour(); sb && db) db->enabled = bool(sb->enabled);
        }
    }

    GameObject* root() const { return root_; }

private:
    // Pairs slots by position, not by name, so both instances must list the same number of slots,
    // with matching types and the same split into fields and properties. A mismatch throws, as
    // copying would otherwise write through the wrong type.
    void CopySlots(const FieldCollector& s, const FieldCollector& d, const std::string& prefix) {
        if (s.slots.size() != d.slots.size())
            throw std::logic_error("Instantiate: " + srcOwner_->TypeName() +
                                   "::Reflect lists different fields on two instances");
        for (size_t i = 0; i < s.slots.size(); ++i) {
            const auto &from = s.slots[i], &to = d.slots[i];
            if (bool(from.property) != bool(to.property) || from.type != to.type)
                throw std::logic_error("Instantiate: " + srcOwner_->TypeName() +
                                       "::Reflect lists different fields on two instances");
            if (from.property) {
                // Properties of any other kind are skipped and keep the value the copy already
                // has.
                if (from.property->kind() == PropertyKind::Stored)
                    to.property->CopyFrom(*from.property);
                continue;
            }
            CopyValue(from.value, to.value, *from.type, prefix, from.name);
        }
    }

    // Copies one value by kind, recursing into records and lists. prefix and name build the path
    // used for events: for a list "items" whose element 1 is a record holding the event "onHit",
    // name becomes "items[1]", the record passes on the prefix "items[1].", and the event's path
    // is "items[1].onHit".
    void CopyValue(void* src, void* dst, const FieldType& type, const std::string& prefix,
                   const std::string& name) {
        switch (type.kind) {
        case FieldKind::Reference:
            type.setRef(dst, Remap(type.getRef(src)));
            break;
        case FieldKind::Record: {
            FieldCollector s, d;
            type.reflect(src, s);
            type.reflect(dst, d);
            CopySlots(s, d, prefix + name + ".");
            break;
        }
        case FieldKind::List: {
            const size_t n = type.size(src);
            // A list type without resize keeps its length, so the destination must already hold n
            // elements.
            if (type.resize) type.resize(dst, n);
            for (size_t i = 0; i < n; ++i) {
                const std::string element = name + "[" + std::to_string(i) + "]";
                // Elements are reachable only inside a withElement callback, so the two are nested
                // to have both pointers valid at once.
                auto withSrc = [&](void* se) {
                    auto withDst = [&](void* de) {
                        CopyValue(se, de, *type.element, prefix, element);
                    };
                    type.withElement(dst, i, withDst);
                };
                type.withElement(src, i, withSrc);
            }
            break;
        }
        case FieldKind::Event:
            CopyEvent(src, dst, type, prefix + name);
            break;
        default:
            type.assign(dst, src);
            break;
        }
    }

    // An event without persistent calls leaves the destination untouched. Calls found in the table
    // are added again one by one with their targets remapped; otherwise the listeners are copied
    // whole, and only into an event that has none.
    void CopyEvent(void* src, void* dst, const FieldType& type, const std::string& path) {
        if (type.persistentCount(src) == 0) return;
        if (auto* calls = FindPersistentCalls(*srcOwner_, path, src, type)) {
            const std::vector<PersistentCall> copy = *calls; // the table may grow below
            for (PersistentCall call : copy) {
                call.target = Ref<Object>(Remap(call.target.get()));
                // A call that passes on the event's own argument needs no fixed one, so any stored
                // value is cleared.
                if (call.passEventArgument) call.argument = std::monostate{};
                AddPersistentCall(*dstOwner_, path, dst, type, std::move(call), registry_);
            }
        } else if (type.listenerCount(dst) == 0) {
            // Listeners added from code: kept as they are, not retargeted.
            type.copyPersistent(dst, src);
        }
    }

    // A reference to something in the map becomes its copy; anything else, such as an object
    // outside the cloned tree, stays shared with the original. Null stays null.
    Object* Remap(Object* o) const {
        if (!o) return nullptr;
        auto it = map_.find(o);
        return it == map_.end() ? o : it->second;
    }

    const Registry& registry_;
    detail::CopyMap& map_;
    std::vector<std::pair<Component*, Component*>> pairs_;
    GameObject* root_ = nullptr;
    Component* srcOwner_ = nullptr;
    Component* dstOwner_ = nullptr;
};

void Place(Transform& copy, const Transform& original, const detail::Placement& p) {
    using P = detail::Placement;
    switch (p.mode) {
    case P::Keep:
        // The copy has no parent here, so its local pose is its world pose. An original at local
        // (1,0,0) under an unrotated, unscaled parent at (10,0,0) gives the copy (11,0,0).
        copy.SetLocalPosition(original.position());
        copy.SetLocalRotation(original.rotation());
        break;
    case P::UnderParent:
        if (p.worldPositionStays) {
            // Takes the original's world pose and scale while still parentless, so that SetParent
            // with true has the right world placement to preserve.
            copy.SetLocalPosition(original.position());
            copy.SetLocalRotation(original.rotation());
            copy.SetLocalScale(original.lossyScale());
            copy.SetParent(p.parent, true);
        } else {
            copy.SetParent(p.parent, false); // local placement already the original's
        }
        break;
    case P::At:
        // Parenting comes first, so the position and rotation set next hold in world space
        // whatever the parent's pose.
        if (p.parent) copy.SetParent(p.parent, false);
        copy.SetPosition(p.position);
        copy.SetRotation(p.rotation);
        break;
    }
}
} // namespace

namespace detail {
GameObject* InstantiateImpl(GameObject* original, const Placement& placement, CopyMap* map) {
    // Both checks come before SuspendAwake, so throwing here leaves nothing to resume.
    if (!original) throw std::invalid_argument("Instantiate: the original is null");
    if (original->isDestroyed())
        throw std::invalid_argument("Instantiate: '" + original->name + "' has been destroyed");
    Engine& engine = Engine::Current();
    CopyMap local;
    // A caller's map receives the original-to-copy pairs; entries already in it also take part in
    // remapping.
    CopyMap& m = map ? *map : local;
    TreeCopier copier(Registry::Global(), m);
    engine.SuspendAwake();
    GameObject* copy = nullptr;
    try {
        copy = &copier.CopyNode(*original, nullptr);
        copier.CopyFields();
        // Only the top object gets the suffix. Cloning "Crate(Clone)" gives "Crate(Clone)(Clone)".
        copy->name = original->name + "(Clone)";
        Place(copy->transform(), original->transform(), placement);
    } catch (...) {
        // Must precede ResumeAwake, or the half-built tree could wake. The root is null if the
        // first object was never created.
        if (copier.root()) DestroyImmediate(copier.root()); // never woke: no callbacks
        engine.ResumeAwake();
        throw;
    }
    // Resumed only now, so that Awake sees copied fields, remapped references and the final
    // placement.
    engine.ResumeAwake();
    return copy;
}
} // namespace detail

GameObject* Instantiate(GameObject* original) {
    return detail::InstantiateImpl(original, {}, nullptr);
}
GameObject* Instantiate(GameObject* original, Transform* parent, bool worldPositionStays) {
    detail::Placement p;
    // A null parent leaves the default placement, the same as the overload without a parent, and
    // worldPositionStays is then ignored.
    if (parent) p = {detail::Placement::UnderParent, parent, worldPositionStays};
    return detail::InstantiateImpl(original, p, nullptr);
}
GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return detail::InstantiateImpl(
        original, {detail::Placement::At, parent, false, position, rotation}, nullptr);
}
GameObject* Instantiate(Prefab* prefab) {
    // Checked here because root() is reached through the pointer before InstantiateImpl can test
    // anything.
    if (!prefab) throw std::invalid_argument("Instantiate: the prefab is null");
    return Instantiate(&prefab->root());
}
GameObject* Instantiate(Prefab* prefab, Transform* parent, bool worldPositionStays) {
    if (!prefab) throw std::invalid_argument("Instantiate: the prefab is null");
    return Instantiate(&prefab->root(), parent, worldPositionStays);
}
GameObject* Instantiate(Prefab* prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    if (!prefab) throw std::invalid_argument("Instantiate: the prefab is null");
    return Instantiate(&prefab->root(), position, rotation, parent);
}

} // namespace engine
