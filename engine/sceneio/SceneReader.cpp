#include "engine/sceneio/SceneJson.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/PersistentCall.h"

namespace engine::sceneio {

// ---- Parsing --------------------------------------------------------------------------------

Json Parse(std::string_view text, const std::string& file) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // e.byte is the 1-based position of the character where reading stopped.
        const size_t end = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        int line = 1, column = 1;
        for (size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string problem = e.what();
        if (size_t col = problem.find("column "); col != std::string::npos) {
            if (size_t colon = problem.find(": ", col); colon != std::string::npos)
                problem = problem.substr(colon + 2);
        }
        throw SceneLoadError(file, "", "", "malformed JSON: " + problem, line, column);
    }
}

// ---- Reading fields -------------------------------------------------------------------------

namespace {
const char* KindText(const Json& v) {
    switch (v.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "a bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "an integer";
    case Json::value_t::number_float:
        return "a number";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "an object";
    default:
        return "something else";
    }
}

std::string Got(const Json& v) {
    std::string text = v.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return std::string(", got ") + KindText(v) + " " + text;
}

bool Numbers(const Json& v, size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    for (auto& e : v)
        if (!e.is_number()) return false;
    return true;
}

float F(const Json& v) {
    return v.get<float>();
}

Vector3 ReadVector3(const Json& v) {
    return {F(v[0]), F(v[1]), F(v[2])};
}
} // namespace

struct SceneReader::FieldContext {
    GameObject* object;
    Component* owner;
    const std::string* typeName;
    const std::string* prefix; // "" or "steps[2]." for fields inside records
    std::string_view name;
    std::string Path() const { return *prefix + std::string(name); }
    std::string Field() const { return *typeName + "." + Path(); }
};

class SceneReader::FieldReader final : public Visitor {
public:
    FieldReader(SceneReader& reader, const Json& fields, GameObject& go, Component& owner,
                const std::string& typeName, std::string prefix)
        : reader_(reader), fields_(fields), go_(go), owner_(owner), typeName_(typeName),
          prefix_(std::move(prefix)) {}

    void Visit(std::string_view name, void* value, const FieldType& type) override {
        names_.emplace_back(name);
        auto it = fields_.find(name);
        if (it == fields_.end()) return;
        ++found_;
        reader_.ReadValue(*it, value, type, {&go_, &owner_, &typeName_, &prefix_, name});
    }

    // Every key of the JSON object must be a field the type listed.
    void CheckUnknown() const {
        if (found_ == fields_.size()) return;
        for (auto& [key, value] : fields_.items()) {
            if (std::find(names_.begin(), names_.end(), key) != names_.end()) continue;
            std::string known;
            for (auto& n : names_)
                known += (known.empty() ? "" : ", ") + n;
            reader_.Fail(go_, typeName_ + "." + prefix_ + key,
                         "unknown field (" + typeName_ +
                             (prefix_.empty() ? "" : "." + prefix_.substr(0, prefix_.size() - 1)) +
                             " has: " + (known.empty() ? "no fields" : known) + ")");
        }
    }

private:
    SceneReader& reader_;
    const Json& fields_;
    GameObject& go_;
    Component& owner_;
    const std::string& typeName_;
    std::string prefix_;
    std::vector<std::string> names_;
    size_t found_ = 0;
};

void SceneReader::ReadValue(const Json& v, void* field, const FieldType& type,
                            const FieldContext& c) {
    auto fail = [&](const std::string& expected) { Fail(*c.object, c.Field(), expected + Got(v)); };
    switch (type.kind) {
    case FieldKind::Bool:
        if (!v.is_boolean()) fail("expects true or false");
        *static_cast<bool*>(field) = v.get<bool>();
        break;
    case FieldKind::Int: {
        if (!v.is_number_integer()) fail("expects an integer");
        const int64_t n = v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT64_MAX)
                              ? INT64_MAX
                              : v.get<int64_t>();
        if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
            fail("expects a 32-bit integer");
        *static_cast<int32_t*>(field) = int32_t(n);
        break;
    }
    case FieldKind::Float:
        if (!v.is_number()) fail("expects a number");
        *static_cast<float*>(field) = F(v);
        break;
    case FieldKind::String:
        if (!v.is_string()) fail("expects a string");
        *static_cast<std::string*>(field) = v.get<std::string>();
        break;
    case FieldKind::Enum: {
        const EnumEntry* e = registry_.FindEnum(*type.type);
        if (v.is_number_integer()) {
            type.setEnum(field, v.get<int64_t>());
        } else if (v.is_string()) {
            const int64_t* value = e ? e->ValueOf(v.get<std::string>()) : nullptr;
            if (!value) {
                std::string names;
                if (e)
                    for (auto& [n, x] : e->values)
                        names += (names.empty() ? "" : ", ") + n;
                Fail(*c.object, c.Field(),
                     "'" + v.get<std::string>() + "' is not a value of " +
                         registry_.NameOf(*type.type) +
                         (e ? " (" + names + ")" : " (its value names are not registered)"));
            }
            type.setEnum(field, *value);
        } else {
            fail("expects a value name or number of " + registry_.NameOf(*type.type));
        }
        break;
    }
    case FieldKind::Vector2:
        if (!Numbers(v, 2)) fail("expects [x, y]");
        *static_cast<Vector2*>(field) = {F(v[0]), F(v[1])};
        break;
    case FieldKind::Vector3:
        if (!Numbers(v, 3)) fail("expects [x, y, z]");
        *static_cast<Vector3*>(field) = ReadVector3(v);
        break;
    case FieldKind::Vector4:
        if (!Numbers(v, 4)) fail("expects [x, y, z, w]");
        *static_cast<Vector4*>(field) = {F(v[0]), F(v[1]), F(v[2]), F(v[3])};
        break;
    case FieldKind::Quaternion:
        if (Numbers(v, 3)) {
            *static_cast<Quaternion*>(field) = Euler(ReadVector3(v));
        } else if (Numbers(v, 4)) {
            // Written values are kept bit for bit; only hand-written, clearly non-unit ones
            // are normalised.
            Quaternion q(F(v[3]), F(v[0]), F(v[1]), F(v[2]));
            const float len2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
            if (len2 < 0.9998f || len2 > 1.0002f) q = Normalize(q);
            *static_cast<Quaternion*>(field) = q;
        } else {
            fail("expects Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
        }
        break;
    case FieldKind::Color:
        if (!Numbers(v, 3) && !Numbers(v, 4)) fail("expects [r, g, b] or [r, g, b, a]");
        *static_cast<Color*>(field) = {F(v[0]), F(v[1]), F(v[2]), v.size() == 4 ? F(v[3]) : 1.f};
        break;
    case FieldKind::Reference:
        if (v.is_null()) {
            type.setRef(field, nullptr);
        } else if (v.is_string() || (v.is_object() && type.refKind != RefKind::Asset)) {
            refs_.push_back({field, &type, &v, c.object, *c.typeName, c.Path()});
        } else {
            fail(type.refKind == RefKind::Asset ? "expects an asset path or null"
                                                : "expects a path, a reference object or null");
        }
        break;
    case FieldKind::Record: {
        if (!v.is_object()) fail("expects an object");
        FieldReader sub(*this, v, *c.object, *c.owner, *c.typeName, c.Path() + ".");
        type.reflect(field, sub);
        sub.CheckUnknown();
        break;
    }
    case FieldKind::List: {
        if (!v.is_array()) fail("expects an array");
        if (type.fixedSize && v.size() != type.fixedSize)
            fail("expects " + std::to_string(type.fixedSize) + " elements");
        if (type.resize) type.resize(field, v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            const std::string element = std::string(c.name) + "[" + std::to_string(i) + "]";
            auto read = [&](void* e) {
                ReadValue(v[i], e, *type.element,
                          {c.object, c.owner, c.typeName, c.prefix, element});
            };
            type.withElement(field, i, read);
        }
        break;
    }
    case FieldKind::Event:
        if (!v.is_array()) fail("expects an array of listeners");
        events_.push_back({field, &type, &v, c.object, c.owner, *c.typeName, c.Path()});
        break;
    }
}

void SceneReader::ReadFields(GameObject& go, Component& c, const std::string& typeName,
                             const Json& fields) {
    FieldReader reader(*this, fields, go, c, typeName, "");
    c.Reflect(reader);
    reader.CheckUnknown();
}

// ---- Objects --------------------------------------------------------------------------------

SceneReader::SceneReader(std::string file, const Registry& registry)
    : file_(std::move(file)), registry_(registry) {}
SceneReader::~SceneReader() = default;

void SceneReader::Fail(const std::string& objectPath, const std::string& field,
                       const std::string& problem) const {
    throw SceneLoadError(file_, objectPath, field, problem);
}
void SceneReader::Fail(const GameObject& go, const std::string& field,
                       const std::string& problem) const {
    Fail(go.transform().GetPath(), field, problem);
}

std::string SceneReader::SceneName(const Json& doc) const {
    if (doc.is_object())
        if (auto it = doc.find("name"); it != doc.end() && it->is_string())
            return it->get<std::string>();
    return {};
}

void SceneReader::Build(const Json& doc) {
    if (!doc.is_object()) Fail("", "", "a scene file is a JSON object with \"objects\"");
    for (auto& [key, value] : doc.items()) {
        if (key == "name") {
            if (!value.is_string()) Fail("", "name", "expects a string" + Got(value));
        } else if (key != "objects") {
            Fail("", key, "unknown key (a file has \"name\" and \"objects\")");
        }
    }
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array())
        Fail("", "objects", "expects an array of objects");
    for (size_t i = 0; i < objects->size(); ++i)
        BuildObject((*objects)[i], nullptr, "objects[" + std::to_string(i) + "]");

    // Everything exists now: references may point anywhere in the file.
    for (const PendingRef& r : refs_) {
        GameObject& from = *r.object;
        r.type->setRef(r.field, ResolveRef(*r.value, *r.type, from, r.owner + "." + r.path));
    }
    for (const PendingEvent& e : events_)
        BindListeners(e);
}

void SceneReader::Register(GameObject& go, Transform* parent) {
    if (parent)
        go.transform().SetParent(parent, false);
    else
        roots_.push_back(&go);
}

void SceneReader::BuildObject(const Json& j, Transform* parent, const std::string& where) {
    if (!j.is_object()) Fail(where, "", "an object entry is a JSON object" + Got(j));
    if (j.contains("prefab")) return BuildPrefabInstance(j, parent, where);
    std::string name = "GameObject";
    if (auto it = j.find("name"); it != j.end()) {
        if (!it->is_string()) Fail(where, "name", "expects a string" + Got(*it));
        name = it->get<std::string>();
    }
    bool active = true;
    if (auto it = j.find("active"); it != j.end()) {
        if (!it->is_boolean()) Fail(where, "active", "expects true or false" + Got(*it));
        active = it->get<bool>();
    }
    GameObject* go = GameObject::Create(name, active);
    Register(*go, parent);
    ApplyCommonKeys(*go, j, false);
    if (auto it = j.find("components"); it != j.end()) ReadComponents(*go, *it);
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) Fail(*go, "children", "expects an array of objects" + Got(*it));
        const std::string path = go->transform().GetPath();
        for (size_t i = 0; i < it->size(); ++i)
            BuildObject((*it)[i], &go->transform(), path + "/children[" + std::to_string(i) + "]");
    }
}

// name, tag, layer, active, transform; with `partial` (prefab instances and overrides) the
// keys are changes to what the prefab has.
void SceneReader::ApplyCommonKeys(GameObject& go, const Json& j, bool partial) {
    for (auto& [key, v] : j.items()) {
        if (key == "name") {
            if (!v.is_string()) Fail(go, key, "expects a string" + Got(v));
            if (partial) go.name = v.get<std::string>();
        } else if (key == "tag") {
            if (!v.is_string()) Fail(go, key, "expects a string" + Got(v));
            go.tag = v.get<std::string>();
        } else if (key == "layer") {
            if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 31)
                Fail(go, key, "expects an integer from 0 to 31" + Got(v));
            go.SetLayer(v.get<int>());
        } else if (key == "active") {
            if (!v.is_boolean()) Fail(go, key, "expects true or false" + Got(v));
            if (partial) go.SetActive(v.get<bool>());
        } else if (key == "transform") {
            ReadTransform(go, v);
        } else if (key == "components" || key == "children" ||
                   (partial && (key == "prefab" || key == "overrides"))) {
            // handled by the caller
        } else {
            Fail(go, key, "unknown key");
        }
    }
}

void SceneReader::ReadTransform(GameObject& go, const Json& j) {
    if (!j.is_object()) Fail(go, "transform", "expects an object" + Got(j));
    Transform& t = go.transform();
    for (auto& [key, v] : j.items()) {
        if (key != "position" && key != "rotation" && key != "scale")
            Fail(go, "transform." + key, "unknown key (position, rotation, scale)");
        if (!Numbers(v, 3))
            Fail(go, "transform." + key,
                 std::string(key == "rotation" ? "expects Euler degrees [x, y, z]"
                                               : "expects [x, y, z]") +
                     Got(v));
        if (key == "position")
            t.SetLocalPosition(ReadVector3(v));
        else if (key == "rotation")
            t.SetLocalRotation(Euler(ReadVector3(v)));
        else
            t.SetLocalScale(ReadVector3(v));
    }
}

void SceneReader::ReadComponents(GameObject& go, const Json& list) {
    if (!list.is_array()) Fail(go, "components", "expects an array" + Got(list));
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        const std::string where = "components[" + std::to_string(i) + "]";
        if (!entry.is_object()) Fail(go, where, "expects an object with \"type\"" + Got(entry));
        for (auto& [key, v] : entry.items())
            if (key != "type" && key != "enabled" && key != "fields")
                Fail(go, where + "." + key, "unknown key (type, enabled, fields)");
        auto type = entry.find("type");
        if (type == entry.end() || !type->is_string())
            Fail(go, where + ".type", "expects the component type name");
        const std::string typeName = type->get<std::string>();
        const TypeEntry* t = registry_.Find(typeName);
        if (!t) Fail(go, where + ".type", "unknown component type '" + typeName + "'");
        if (!t->factory)
            Fail(go, where + ".type",
                 typeName == "Transform"
                     ? "every object has its Transform: set it with \"transform\""
                     : "'" + typeName +
                           "' cannot be created (abstract, or no default constructor)");
        Component* c = go.AddComponent(t->factory());
        if (auto enabled = entry.find("enabled"); enabled != entry.end()) {
            if (!c->asBehaviour()) Fail(go, where + ".enabled", typeName + " is not a Behaviour");
            if (!enabled->is_boolean())
                Fail(go, where + ".enabled", "expects true or false" + Got(*enabled));
            c->asBehaviour()->enabled = enabled->get<bool>();
        }
        if (auto fields = entry.find("fields"); fields != entry.end()) {
            if (!fields->is_object())
                Fail(go, where + ".fields", "expects an object" + Got(*fields));
            ReadFields(go, *c, typeName, *fields);
        }
    }
}

// ---- Prefab instances -----------------------------------------------------------------------

Prefab* SceneReader::LoadPrefabAsset(const std::string& path, GameObject& from,
                                     const std::string& field) {
    Prefab* prefab = nullptr;
    try {
        prefab = Resources::Load<Prefab>(path);
    } catch (const SceneLoadError& e) {
        Fail(from, field, "in prefab '" + path + "': " + e.what());
    }
    if (!prefab) Fail(from, field, "no prefab '" + path + "'");
    return prefab;
}

void SceneReader::BuildPrefabInstance(const Json& j, Transform* parent, const std::string& where) {
    const Json& p = j["prefab"];
    if (!p.is_string()) Fail(where, "prefab", "expects a prefab path" + Got(p));
    const std::string path = p.get<std::string>();
    Prefab* prefab = nullptr;
    try {
        prefab = Resources::Load<Prefab>(path);
    } catch (const SceneLoadError& e) {
        Fail(where, "prefab", "in prefab '" + path + "': " + e.what());
    }
    if (!prefab) Fail(where, "prefab", "no prefab '" + path + "'");

    GameObject* go = detail::InstantiateImpl(&prefab->root(), {}, nullptr);
    go->name = prefab->root().name;
    Register(*go, parent);
    ApplyCommonKeys(*go, j, true);
    if (j.contains("components"))
        Fail(*go, "components", "a prefab instance changes components through \"overrides\"");
    if (auto it = j.find("overrides"); it != j.end()) {
        if (!it->is_object()) Fail(*go, "overrides", "expects an object keyed by path" + Got(*it));
        for (auto& [key, patch] : it->items()) {
            GameObject* target = go;
            if (key != ".") {
                Transform* t = go->transform().Find(key);
                if (!t)
                    Fail(*go, "overrides." + key,
                         "no object '" + key + "' in prefab '" + path + "'");
                target = &t->gameObject();
            }
            if (!patch.is_object())
                Fail(*target, "overrides." + key, "expects an object" + Got(patch));
            for (auto& [k, v] : patch.items())
                if (k == "children" || k == "prefab" || k == "overrides")
                    Fail(*target, "overrides." + key + "." + k, "not allowed in an override");
            ApplyCommonKeys(*target, patch, true);
            if (auto c = patch.find("components"); c != patch.end()) PatchComponents(*target, *c);
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) Fail(*go, "children", "expects an array of objects" + Got(*it));
        const std::string base = go->transform().GetPath();
        for (size_t i = 0; i < it->size(); ++i)
            BuildObject((*it)[i], &go->transform(), base + "/children[" + std::to_string(i) + "]");
    }
}

void SceneReader::PatchComponents(GameObject& go, const Json& list) {
    if (!list.is_array()) Fail(go, "components", "expects an array" + Got(list));
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        const std::string where = "components[" + std::to_string(i) + "]";
        if (!entry.is_object()) Fail(go, where, "expects an object with \"type\"" + Got(entry));
        for (auto& [key, v] : entry.items())
            if (key != "type" && key != "index" && key != "enabled" && key != "fields")
                Fail(go, where + "." + key, "unknown key (type, index, enabled, fields)");
        auto type = entry.find("type");
        if (type == entry.end() || !type->is_string())
            Fail(go, where + ".type", "expects the component type name");
        const std::string typeName = type->get<std::string>();
        const TypeEntry* t = registry_.Find(typeName);
        if (!t) Fail(go, where + ".type", "unknown component type '" + typeName + "'");
        int64_t index = 0;
        if (auto it = entry.find("index"); it != entry.end()) {
            if (!it->is_number_integer() || it->get<int64_t>() < 0)
                Fail(go, where + ".index", "expects a non-negative integer" + Got(*it));
            index = it->get<int64_t>();
        }
        Component* c = nullptr;
        for (auto& owned : go.components())
            if (t->isInstance(*owned) && index-- == 0) {
                c = owned.get();
                break;
            }
        if (!c) Fail(go, where + ".type", "the prefab object has no " + typeName + " to override");
        if (auto enabled = entry.find("enabled"); enabled != entry.end()) {
            if (!c->asBehaviour() || !enabled->is_boolean())
                Fail(go, where + ".enabled", "expects true or false on a Behaviour");
            c->asBehaviour()->enabled = enabled->get<bool>();
        }
        if (auto fields = entry.find("fields"); fields != entry.end()) {
            if (!fields->is_object())
                Fail(go, where + ".fields", "expects an object" + Got(*fields));
            ReadFields(go, *c, typeName, *fields);
        }
    }
}

// ---- References -----------------------------------------------------------------------------

GameObject* SceneReader::FindPath(std::string_view path) {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const Transform* parent = nullptr;
    GameObject* found = nullptr;
    while (true) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        auto [it, fresh] = index_.try_emplace(parent);
        if (fresh) {
            if (!parent) {
                for (GameObject* r : roots_)
                    it->second.try_emplace(r->name, r);
            } else {
                for (Transform* c : parent->children())
                    it->second.try_emplace(c->gameObject().name, &c->gameObject());
            }
        }
        auto hit = it->second.find(name);
        if (hit == it->second.end()) return nullptr;
        found = hit->second;
        if (slash == std::string_view::npos) return found;
        parent = &found->transform();
        path.remove_prefix(slash + 1);
    }
}

Object* SceneReader::ResolveRef(const Json& v, const FieldType& type, GameObject& from,
                                const std::string& field) {
    const std::string target = registry_.NameOf(*type.type);
    if (type.refKind == RefKind::Asset) {
        const std::string path = v.get<std::string>();
        Object* asset = type.loadAsset(path);
        if (!asset) Fail(from, field, "no asset '" + path + "' of type " + target);
        return asset;
    }
    GameObject* go = nullptr;
    std::string where;
    const Json* component = nullptr;
    int64_t index = 0;
    if (v.is_string()) {
        where = v.get<std::string>();
        go = FindPath(where);
        if (!go) Fail(from, field, "no object '" + where + "' in the file");
    } else {
        const Json* path = nullptr;
        const Json* prefab = nullptr;
        for (auto& [key, value] : v.items()) {
            if (key == "path")
                path = &value;
            else if (key == "prefab")
                prefab = &value;
            else if (key == "component")
                component = &value;
            else if (key == "index") {
                if (!value.is_number_integer() || value.get<int64_t>() < 0)
                    Fail(from, field, "\"index\" expects a non-negative integer" + Got(value));
                index = value.get<int64_t>();
            } else {
                Fail(from, field,
                     "unknown key '" + key +
                         "' in a reference (path, prefab, "
                         "component, index)");
            }
        }
        if (path && !path->is_string()) Fail(from, field, "\"path\" expects a string" + Got(*path));
        if (prefab) {
            if (!prefab->is_string()) Fail(from, field, "\"prefab\" expects a path" + Got(*prefab));
            Prefab* p = LoadPrefabAsset(prefab->get<std::string>(), from, field);
            go = &p->root();
            where = "prefab '" + prefab->get<std::string>() + "'";
            if (path) {
                Transform* t = go->transform().Find(path->get<std::string>());
                if (!t)
                    Fail(from, field, "no object '" + path->get<std::string>() + "' in " + where);
                go = &t->gameObject();
                where += " object '" + path->get<std::string>() + "'";
            }
        } else {
            if (!path) Fail(from, field, "a reference needs \"path\" or \"prefab\"");
            where = path->get<std::string>();
            go = FindPath(where);
            if (!go) Fail(from, field, "no object '" + where + "' in the file");
            where = "'" + where + "'";
        }
    }
    if (v.is_string()) where = "'" + where + "'";

    if (component) {
        if (type.refKind == RefKind::GameObject)
            Fail(from, field, "a GameObject reference takes no \"component\"");
        if (!component->is_string())
            Fail(from, field, "\"component\" expects a type name" + Got(*component));
        const std::string name = component->get<std::string>();
        const TypeEntry* t = registry_.Find(name);
        if (!t) Fail(from, field, "unknown component type '" + name + "'");
        Component* found = nullptr;
        for (auto& owned : go->components())
            if (t->isInstance(*owned) && index-- == 0) {
                found = owned.get();
                break;
            }
        if (!found) Fail(from, field, where + " has no " + name);
        if (!type.accepts(found)) Fail(from, field, "a " + name + " is not a " + target);
        return found;
    }
    if (type.refKind == RefKind::GameObject) return go;
    Component* c = type.findOn(*go);
    if (!c) Fail(from, field, where + " has no " + target);
    return c;
}

void SceneReader::BindListeners(const PendingEvent& e) {
    GameObject& from = *e.object;
    const Json& list = *e.value;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& l = list[i];
        const std::string field = e.owner + "." + e.path + "[" + std::to_string(i) + "]";
        if (!l.is_object())
            Fail(from, field,
                 "a listener is {\"target\", \"component\", \"method\", \"argument\"}" + Got(l));
        const Json *target = nullptr, *component = nullptr, *method = nullptr, *argument = nullptr;
        for (auto& [key, value] : l.items()) {
            if (key == "target")
                target = &value;
            else if (key == "component")
                component = &value;
            else if (key == "method")
                method = &value;
            else if (key == "argument")
                argument = &value;
            else
                Fail(from, field + "." + key, "unknown key (target, component, method, argument)");
        }
        if (!target || !target->is_string())
            Fail(from, field + ".target", "expects the path of the target object");
        if (!method || !method->is_string())
            Fail(from, field + ".method", "expects the method name");
        const std::string path = target->get<std::string>();
        GameObject* go = FindPath(path);
        if (!go) Fail(from, field + ".target", "no object '" + path + "' in the file");
        Object* callee = go;
        if (component) {
            if (!component->is_string())
                Fail(from, field + ".component", "expects a type name" + Got(*component));
            const std::string name = component->get<std::string>();
            const TypeEntry* t = registry_.Find(name);
            if (!t) Fail(from, field + ".component", "unknown component type '" + name + "'");
            callee = nullptr;
            for (auto& owned : go->components())
                if (t->isInstance(*owned)) {
                    callee = owned.get();
                    break;
                }
            if (!callee) Fail(from, field + ".component", "'" + path + "' has no " + name);
        }
        const std::string methodName = method->get<std::string>();
        const MethodEntry* m = registry_.FindMethod(*callee, methodName);
        if (!m)
            Fail(from, field + ".method",
                 registry_.NameOf(typeid(*callee)) + " has no method '" + methodName + "'");

        PersistentCall call{Ref<Object>(callee), methodName, std::monostate{}, false};
        if (argument) {
            const Json& a = *argument;
            const std::string where = field + ".argument";
            switch (m->arg) {
            case ArgKind::None:
                Fail(from, where, "method '" + methodName + "' takes no argument");
            case ArgKind::Int:
                if (!a.is_number_integer() || a.get<int64_t>() < INT32_MIN ||
                    a.get<int64_t>() > INT32_MAX)
                    Fail(from, where, "expects an integer" + Got(a));
                call.argument = a.get<int32_t>();
                break;
            case ArgKind::Float:
                if (!a.is_number()) Fail(from, where, "expects a number" + Got(a));
                call.argument = a.get<float>();
                break;
            case ArgKind::Bool:
                if (!a.is_boolean()) Fail(from, where, "expects true or false" + Got(a));
                call.argument = a.get<bool>();
                break;
            case ArgKind::String:
                if (!a.is_string()) Fail(from, where, "expects a string" + Got(a));
                call.argument = a.get<std::string>();
                break;
            case ArgKind::Object:
                if (a.is_null()) {
                    call.argument = Ref<Object>();
                } else if (a.is_string() ||
                           (a.is_object() && m->objectArg->refKind != RefKind::Asset)) {
                    call.argument = Ref<Object>(ResolveRef(a, *m->objectArg, from, where));
                } else {
                    Fail(from, where, "expects a reference" + Got(a));
                }
                break;
            }
        }
        try {
            AddPersistentCall(*e.component, e.path, e.field, *e.type, std::move(call), registry_);
        } catch (const std::invalid_argument& x) {
            Fail(from, field, x.what());
        }
    }
}

} // namespace engine::sceneio
