/*
 * Turns live GameObject trees into indented JSON text. Write first marks each object under the
 * given roots, then descends through WriteObject; a component's Reflect feeds its fields to a
 * FieldWriter, which hands each one to WriteValue and may recurse for records and lists.
 * References come out as paths instead of contents, resolved against the marked objects or a
 * lazily built index of assets and prefab roots. Marking has to finish before writing starts,
 * because a field may refer to an object that is written later.
 */
#include "engine/sceneio/SceneJson.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include "engine/core/Behaviour.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/reflect/PersistentCall.h"

namespace engine::sceneio {

// Goes through the shortest decimal text that still identifies the float, so 0.1f becomes the
// double 0.1 and is dumped as 0.1; a direct cast would dump 0.10000000149011612. One byte of the
// buffer is held back for the terminator strtod needs, since to_chars writes none.
double FloatValue(float f) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf - 1, f);
    *r.ptr = '\0';
    return std::strtod(buf, nullptr);
}

namespace {
using Out = nlohmann::ordered_json;

Out Vec(std::initializer_list<float> v) {
    Out a = Out::array();
    for (float f : v)
        a.push_back(FloatValue(f));
    return a;
}

// Euler angles are rounded to 1/1000 degree, so that a loaded dump writes the same angles.
Out Angles(const Vector3& e) {
    Out a = Out::array();
    for (float f : {e.x, e.y, e.z}) {
        double d = std::round(double(f) * 1000.0) / 1000.0;
        // Rounding can reach a full turn: 359.9996 becomes 360.0, which is the same angle as 0 and
        // must be written as such.
        if (d >= 360.0 || d == 0.0) d = 0.0; // also turns -0 into 0
        a.push_back(d);
    }
    return a;
}

// The comparison is exact, so a tiny position offset is still written. Rotations arrive already
// rounded by Angles, so an angle of 0.0004 counts as zero.
bool IsZero(const Out& a) {
    for (auto& v : a)
        if (v.get<double>() != 0.0) return false;
    return true;
}
} // namespace

// Collects the fields of one component or one nested record into a JSON object, in the order they
// are visited. It keeps references to the writer and the component, so it must not outlive the
// call that creates it. The prefix is the path from the component to this record, needed to look
// up event listeners.
class SceneWriter::FieldWriter final : public Visitor {
public:
    FieldWriter(SceneWriter& w, Component& owner, std::string prefix)
        : w_(w), owner_(owner), prefix_(std::move(prefix)) {}
    void Visit(std::string_view name, void* value, const FieldType& type) override {
        out[std::string(name)] = w_.WriteValue(value, type, owner_, prefix_ + std::string(name));
    }
    // Derived properties are views of state written anyway (see PropertyKind).
    void VisitProperty(std::string_view name, const PropertyAccess& property) override {
        if (property.kind() == PropertyKind::Stored) Visitor::VisitProperty(name, property);
    }
    Out out = Out::object();

private:
    SceneWriter& w_;
    Component& owner_;
    std::string prefix_;
};

SceneWriter::SceneWriter(const Registry& registry) : registry_(registry) {}
SceneWriter::~SceneWriter() = default;

std::string SceneWriter::Write(const std::string* sceneName,
                               const std::vector<GameObject*>& roots) {
    // Only membership matters here, so the visiting order of this explicit stack is free. PathOf,
    // WriteRef and WriteListeners all consult the result.
    for (GameObject* r : roots) {
        std::vector<Transform*> stack{&r->transform()};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            inDump_[&t->gameObject()] = true;
            for (Transform* c : t->children())
                stack.push_back(c);
        }
    }
    Out doc = Out::object();
    // A null sceneName leaves the key out altogether, while an empty name is still written.
    if (sceneName) doc["name"] = *sceneName;
    Out objects = Out::array();
    for (GameObject* r : roots)
        objects.push_back(WriteObject(*r));
    doc["objects"] = std::move(objects);
    return doc.dump(2) + "\n";
}

// The climb stops at the first parent outside the dump, so paths start at a written root. With
// root A written, its grandchild C under B gives "A/B/C", even if A itself hangs below an
// unwritten parent.
std::string SceneWriter::PathOf(const GameObject& go) const {
    std::string path = go.name;
    for (Transform* p = go.transform().parent(); p && inDump_.count(&p->gameObject());
         p = p->parent())
        path = p->gameObject().name + "/" + path;
    return path;
}

// Values equal to their default are left out: tag "Untagged", layer 0, active, zero position and
// rotation, unit scale. A reader of the dump has to assume the same defaults, so changing one here
// changes the meaning of existing dumps.
Out SceneWriter::WriteObject(GameObject& go) {
    Out o = Out::object();
    o["name"] = go.name;
    if (go.tag != "Untagged") o["tag"] = go.tag;
    if (go.layer() != 0) o["layer"] = go.layer();
    if (!go.activeSelf()) o["active"] = false;
    const Transform& t = go.transform();
    Out tr = Out::object();
    const Vector3& p = t.localPosition();
    const Vector3& s = t.localScale();
    Out position = Vec({p.x, p.y, p.z});
    Out rotation = Angles(t.localEulerAngles());
    if (!IsZero(position)) tr["position"] = std::move(position);
    if (!IsZero(rotation)) tr["rotation"] = std::move(rotation);
    if (s != Vector3(1.f)) tr["scale"] = Vec({s.x, s.y, s.z});
    if (!tr.empty()) o["transform"] = std::move(tr);

    Out components = Out::array();
    for (auto& owned : go.components()) {
        Component& c = *owned;
        // The transform already has its own key above, and destroyed components can still sit in
        // the list.
        if (&c == &go.transform() || c.isDestroyed()) continue;
        Out entry = Out::object();
        const TypeEntry* type = registry_.Find(typeid(c));
        entry["type"] = type ? type->name : registry_.NameOf(typeid(c));
        if (Behaviour* b = c.asBehaviour(); b && !b->enabled) entry["enabled"] = false;
        FieldWriter fields(*this, c, "");
        c.Reflect(fields);
        // A component without fields keeps its entry, since its type alone is information.
        if (!fields.out.empty()) entry["fields"] = std::move(fields.out);
        components.push_back(std::move(entry));
    }
    if (!components.empty()) o["components"] = std::move(components);

    Out children = Out::array();
    for (Transform* child : t.children())
        children.push_back(WriteObject(child->gameObject()));
    if (!children.empty()) o["children"] = std::move(children);
    return o;
}

// The casts trust type.kind to match the storage behind field. The owner and path serve only event
// lookup, but must be passed on through records and lists so that a nested event is found under
// its full path.
SceneWriter::Out SceneWriter::WriteValue(void* field, const FieldType& type, Component& owner,
                                         const std::string& path) {
    switch (type.kind) {
    case FieldKind::Bool:
        return *static_cast<bool*>(field);
    case FieldKind::Int:
        return *static_cast<int32_t*>(field);
    case FieldKind::Float:
        return FloatValue(*static_cast<float*>(field));
    case FieldKind::String:
        return *static_cast<std::string*>(field);
    case FieldKind::Enum: {
        const int64_t v = type.getEnum(field);
        // An enum value without a registered name, or of an unregistered enum, is written as its
        // number.
        if (const EnumEntry* e = registry_.FindEnum(*type.type))
            if (const std::string* n = e->NameOf(v)) return *n;
        return v;
    }
    case FieldKind::Vector2: {
        auto& v = *static_cast<Vector2*>(field);
        return Vec({v.x, v.y});
    }
    case FieldKind::Vector3: {
        auto& v = *static_cast<Vector3*>(field);
        return Vec({v.x, v.y, v.z});
    }
    case FieldKind::Vector4: {
        auto& v = *static_cast<Vector4*>(field);
        return Vec({v.x, v.y, v.z, v.w});
    }
    case FieldKind::Quaternion: {
        auto& q = *static_cast<Quaternion*>(field);
        return Vec({q.x, q.y, q.z, q.w});
    }
    case FieldKind::Color: {
        auto& c = *static_cast<Color*>(field);
        return Vec({c.r, c.g, c.b, c.a});
    }
    case FieldKind::Reference:
        return WriteRef(type.getRef(field), type);
    case FieldKind::Record: {
        // A field hp in a record stats gets the path "stats.hp"; the owner remains the component,
        // not the record.
        FieldWriter sub(*this, owner, path + ".");
        type.reflect(field, sub);
        // The explicit move is needed because out is a member of sub, so a plain return would copy
        // it.
        return std::move(sub.out);
    }
    case FieldKind::List: {
        Out list = Out::array();
        const size_t n = type.size(field);
        for (size_t i = 0; i < n; ++i) {
            // The element is only reachable inside this callback, so it is converted there.
            // Element 2 of a list slots gets the path "slots[2]".
            auto write = [&](void* e) {
                list.push_back(
                    WriteValue(e, *type.element, owner, path + "[" + std::to_string(i) + "]"));
            };
            type.withElement(field, i, write);
        }
        return list;
    }
    case FieldKind::Event:
        return WriteListeners(field, type, owner, path);
    }
    return nullptr;
}

void SceneWriter::IndexAssets() {
    if (assetsIndexed_) return;
    // The index is built once per writer, on the first reference that needs it; assets that appear
    // afterwards are not found.
    assetsIndexed_ = true;
    for (const std::string& path : Resources::Paths()) {
        Object* asset = Resources::Find(path);
        if (!asset) continue;
        // An asset listed under several paths keeps the first one.
        assetPaths_.try_emplace(asset, path);
        if (auto* prefab = dynamic_cast<Prefab*>(asset))
            prefabRoots_.try_emplace(&prefab->root(), path);
    }
}

// Yields null, a plain path string, or an object with "prefab", "path", "component" and "index" as
// needed. Null stands both for an empty reference and for a target that cannot be expressed in the
// dump.
SceneWriter::Out SceneWriter::WriteRef(Object* target, const FieldType& type) {
    if (!target) return nullptr;
    if (type.refKind == RefKind::Asset) {
        IndexAssets();
        auto it = assetPaths_.find(target);
        return it == assetPaths_.end() ? Out(nullptr) : Out(it->second);
    }
    auto* c = dynamic_cast<Component*>(target);
    GameObject* go = c ? &c->gameObject() : dynamic_cast<GameObject*>(target);
    if (!go) return nullptr;
    Out base;
    if (inDump_.count(go)) {
        base = PathOf(*go);
    } else {
        // A prefab's template (or an object inside one)?
        IndexAssets();
        std::string below;
        const GameObject* g = go;
        // Climbs from the target to a known prefab root, gathering names on the way. For Hand
        // under Arm under the root, below grows from "Hand" to "Arm/Hand"; the root's own name is
        // not included, and a reference to the root itself has no "path".
        for (; g; g = g->transform().parent() ? &g->transform().parent()->gameObject() : nullptr) {
            if (auto it = prefabRoots_.find(g); it != prefabRoots_.end()) {
                base = Out::object();
                base["prefab"] = it->second;
                if (!below.empty()) base["path"] = below;
                break;
            }
            below = below.empty() ? g->name : g->name + "/" + below;
        }
        if (!g) return nullptr; // outside what is written
    }
    // The object alone is enough when it is the target, or when looking up the field's type on it
    // gives this very component. Otherwise the component must be named.
    if (!c || type.findOn(*go) == c) return base;

    Out ref = base.is_object() ? base : Out::object();
    if (!base.is_object()) ref["path"] = base;
    const TypeEntry* t = registry_.Find(typeid(*c));
    const std::string name = t ? t->name : registry_.NameOf(typeid(*c));
    ref["component"] = name;
    if (t) {
        // Counts the earlier components on the object that are also instances of this type: the
        // third of three gets index 2, and the first gets no index.
        int index = 0;
        for (auto& owned : go->components()) {
            if (owned.get() == c) break;
            if (t->isInstance(*owned)) ++index;
        }
        if (index > 0) ref["index"] = index;
    }
    return ref;
}

// The case numbers are positions in the Argument variant. Reordering its alternatives without
// changing them here makes std::get throw std::bad_variant_access.
SceneWriter::Out SceneWriter::WriteArgument(const Argument& a) {
    switch (a.index()) {
    case 1:
        return std::get<int32_t>(a);
    case 2:
        return FloatValue(std::get<float>(a));
    case 3:
        return std::get<bool>(a);
    case 4:
        return std::get<std::string>(a);
    case 5: {
        Object* o = std::get<Ref<Object>>(a).get();
        if (!o) return nullptr;
        if (auto* c = dynamic_cast<Component*>(o)) {
            // An argument's static type does not tell which component is meant, so the object is
            // written first and the component name is always added to it.
            Out r = WriteRef(&c->gameObject(), FieldTypeOf<Ref<GameObject>>());
            if (r.is_null()) return r;
            Out ref = r.is_object() ? r : Out::object();
            if (!r.is_object()) ref["path"] = r;
            ref["component"] = registry_.NameOf(typeid(*c));
            return ref;
        }
        if (dynamic_cast<GameObject*>(o)) return WriteRef(o, FieldTypeOf<Ref<GameObject>>());
        return WriteRef(o, FieldTypeOf<Ref<Object>>());
    }
    default:
        return nullptr;
    }
}

SceneWriter::Out SceneWriter::WriteListeners(void* field, const FieldType& type, Component& owner,
                                             const std::string& path) {
    Out list = Out::array();
    // A list found here is final even if it is empty; the event's own records are used only when
    // there is none.
    if (auto* calls = FindPersistentCalls(owner, path, field, type)) {
        for (const PersistentCall& call : *calls) {
            Object* target = call.target.get();
            auto* c = dynamic_cast<Component*>(target);
            GameObject* go = c ? &c->gameObject() : dynamic_cast<GameObject*>(target);
            if (!go || !inDump_.count(go)) continue; // target gone or outside what is written
            Out l = Out::object();
            l["target"] = PathOf(*go);
            if (c) l["component"] = registry_.NameOf(typeid(*c));
            l["method"] = call.method;
            // No argument is written when the listener receives the event's own value or when the
            // variant holds its first alternative.
            if (!call.passEventArgument && call.argument.index() != 0)
                l["argument"] = WriteArgument(call.argument);
            list.push_back(std::move(l));
        }
        return list;
    }
    // Listeners added from code: what the event itself records.
    for (const ListenerInfo& info : type.persistentInfos(field)) {
        // These records are copied as they stand, without the check against the dump made above.
        Out l = Out::object();
        l["target"] = info.target;
        l["method"] = info.method;
        if (!info.argument.empty()) l["argument"] = info.argument;
        list.push_back(std::move(l));
    }
    return list;
}

} // namespace engine::sceneio
