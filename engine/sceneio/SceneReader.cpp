/*
 * Turns the JSON text of a scene file into live GameObjects, and throws a SceneLoadError naming
 * file, object and field when the input does not fit. Parse yields a document; Build then creates
 * objects, components and plain field values depth first, putting references and event listeners
 * aside in refs_ and events_, and resolves those against the finished tree at the end. The queued
 * entries point into both the document and the components, so both must stay in place until Build
 * returns. Nothing here empties the queues, roots_ or index_, so one reader serves one Build.
 */
#include "engine/sceneio/SceneJson.h"

#include <algorithm>
#include <cfloat>
#include <type_traits>
#include <cmath>
#include <cstdint>
#include <limits>
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/PersistentCall.h"

namespace engine::sceneio {

// ---- Parsing --------------------------------------------------------------------------------

std::unique_ptr<JsonDocument> Parse(std::string text, const std::string& file) {
    try {
        // The syntax error is rethrown as the loader's own error type with its line and column.
        // Object path and field stay empty because no object exists yet.
        return JsonDocument::Parse(std::move(text));
    } catch (const JsonSyntaxError& e) {
        throw SceneLoadError(file, "", "", std::string("malformed JSON: ") + e.what(), e.line,
                             e.column);
    }
}

// ---- Reading fields -------------------------------------------------------------------------

namespace {
const char* KindText(const Json& v) {
    switch (v.kind()) {
    case JsonKind::Null:
        return "null";
    case JsonKind::Bool:
        return "a bool";
    case JsonKind::Number:
        return v.is_integer() ? "an integer" : "a number";
    case JsonKind::String:
        return "a string";
    case JsonKind::Array:
        return "an array";
    case JsonKind::Object:
        return "an object";
    // Leaves the switch for the return below, which also gives the function a result on every
    // path.
    case JsonKind::TooDeep:
        break;
    }
    return "an array or object nested too deep";
}

// An exact length is required, so callers may index v[0] to v[n-1] right after this has returned
// true.
bool Numbers(const Json& v, size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    for (auto& e : v)
        if (!e.is_number()) return false;
    return true;
}

// A number that a 32-bit float holds (finite, within its range).
bool FitsFloat(const Json& v) {
    const double d = v.number();
    return v.is_number() && std::isfinite(d) && std::fabs(d) <= double(FLT_MAX);
}

// An integer too large for 64 bits reads as a plain number: tell it from a fraction.
bool LooksWhole(const Json& v) {
    // 9.2e18 lies just under the 64-bit limit of about 9.223e18, and doubles of that size have no
    // fraction left. So 1e19 counts as whole and 1.5 does not; a non-finite value counts as whole
    // too.
    const double d = v.number();
    return v.is_number() && (!std::isfinite(d) || (std::fabs(d) >= 9.2e18 && d == std::floor(d)));
}

// A value an enum declares, or for a set of flags (two or more single-bit values, every other
// value made of them, as RigidbodyConstraints) any combination of its bits.
bool IsEnumValue(const EnumEntry& e, int64_t n) {
    // Declared values pass at once; the rest of the function asks whether n is a mix of flags.
    // With values 0, 2, 4, 8 and 14, bits becomes 14 and single 3, so 6 is accepted (6 & ~14 is 0)
    // and 1 is refused.
    if (e.NameOf(n)) return true;
    int64_t bits = 0;
    int single = 0;
    // value & (value - 1) clears the lowest set bit, so it is zero for one bit (8 & 7) and
    // non-zero for several (6 & 5 is 4). Zero and negative values are left out first.
    for (auto& [name, value] : e.values)
        if (value > 0 && (value & (value - 1)) == 0) {
            bits |= value;
            ++single;
        }
    if (single < 2 || n < 0 || (n & ~bits) != 0) return false;
    // One declared value that is negative or has a bit outside the single ones means this is no
    // set of flags, and then n had to be declared itself.
    for (auto& [name, value] : e.values)
        if (value < 0 || (value & ~bits) != 0) return false;
    return true;
}

// The number comes from the parser's own limit, so the message follows when kMaxDepth changes.
const std::string kTooDeep =
    "nested deeper than " + std::to_string(JsonDocument::kMaxDepth) + " levels";
} // namespace

// Makes the tail of an error message from the value's text in the file. It reads doc_, so Build
// has to set that before anything can fail.
std::string SceneReader::Got(const Json& v) const {
    if (v.is_too_deep()) return ", got an array or object " + kTooDeep;
    const std::string_view text = doc_->SourceOf(v);
    // Cutting to 40 first avoids copying a whole large object. A text of 40 characters is shown in
    // full; one of 50 is shown as its first 37 and three dots, again 40 in all.
    std::string shown(text.substr(0, 40));
    if (text.size() > 40) shown = shown.substr(0, 37) + "...";
    return std::string(", got ") + KindText(v) + " " + shown;
}

namespace {
// A field name given as text, or as a callable that makes it (only when an error needs it).
template <class FieldName> std::string FieldText(const FieldName& field) {
    if constexpr (std::is_invocable_v<const FieldName&>)
        return field();
    else
        return std::string(field);
}
} // namespace

// Narrows a JSON number to float, failing instead of letting it overflow. A number such as 1e39 is
// above FLT_MAX (about 3.4e38), so the message adds the range; for a value that is no number the
// plain expectation is enough.
template <class FieldName>
float SceneReader::ReadFloat(const Json& v, GameObject& go, const FieldName& field,
                             const char* expected) const {
    if (!FitsFloat(v))
        Fail(go, FieldText(field),
             std::string(expected) + (v.is_number() ? " within the range of a 32-bit float" : "") +
                 Got(v));
    return float(v.number());
}

// The caller must have checked Numbers(v, 3), since the elements are indexed without a test.
// Braces evaluate left to right, so the first bad element is the one reported.
template <class FieldName>
Vector3 SceneReader::ReadVector3(const Json& v, GameObject& go, const FieldName& field,
                                 const char* expected) const {
    return {ReadFloat(v[0], go, field, expected), ReadFloat(v[1], go, field, expected),
            ReadFloat(v[2], go, field, expected)};
}

// Says where a value sits, for error texts and for the pending queues. It borrows everything it
// points to and is valid just for the ReadValue call it is passed to, so whatever outlives that
// call has to take the text from Path(). With type "Mover", prefix "steps[2]." and name "delay",
// Field() gives "Mover.steps[2].delay".
struct SceneReader::FieldContext {
    GameObject* object;
    Component* owner;
    const std::string* typeName;
    const std::string* prefix; // "" or "steps[2]." for fields inside records
    std::string_view name;
    std::string Path() const { return *prefix + std::string(name); }
    std::string Field() const { return *typeName + "." + Path(); }
};

// The visitor handed to a type's Reflect: the type calls Visit for each of its fields, and Visit
// looks up the JSON member of that name and passes it to ReadValue. One reader covers one JSON
// object; a nested record gets its own with a longer prefix. Call CheckUnknown after Reflect, when
// names_ is complete.
class SceneReader::FieldReader final : public Visitor {
public:
    FieldReader(SceneReader& reader, const Json& fields, GameObject& go, Component& owner,
                const std::string& typeName, std::string prefix)
        : reader_(reader), fields_(fields), go_(go), owner_(owner), typeName_(typeName),
          prefix_(std::move(prefix)) {}

    void Visit(std::string_view name, void* value, const FieldType& type) override {
        names_.push_back(name); // Reflect names its fields with literals
        // Files list fields in declaration order (dumps do), so the next member is tried first.
        const Json* it = nullptr;
        if (next_ < fields_.size() && fields_[next_].key() == name)
            it = &fields_[next_];
        else
            it = fields_.find(name);
        // A field the file does not mention keeps the value it has. New components thus keep their
        // defaults, and prefab overrides change just what they name.
        if (!it) return;
        // The guess moves on after a hit and stays after a miss. With fields a, b, c and a file
        // listing a and c: a matches at 0, b misses and leaves next_ at 1, and c is then found
        // there without a search.
        next_ = size_t(it - fields_.begin()) + 1;
        ++found_;
        reader_.ReadValue(*it, value, type, {&go_, &owner_, &typeName_, &prefix_, name});
    }

    // Every key of the JSON object must be a field the type listed.
    void CheckUnknown() const {
        // Equal counts mean each member was claimed by a field, the usual case, so the name
        // comparison below is skipped.
        if (found_ == fields_.size()) return;
        for (const Json& member : fields_) {
            const std::string key(member.key());
            if (std::find(names_.begin(), names_.end(), key) != names_.end()) continue;
            // The message lists what the type does have, which helps with a misspelt key.
            std::string known;
            for (auto& n : names_)
                known += (known.empty() ? "" : ", ") + std::string(n);
            // prefix_ ends in a dot, which is dropped when it stands at the end of the type part:
            // for "steps[2]." the text reads "unknown field (Mover.steps[2] has: ...)".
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
    // Holds the names of fields missing from the file as well, since CheckUnknown prints the full
    // list.
    std::vector<std::string_view> names_;
    // Number of fields that found a member; compared with the member count in CheckUnknown.
    size_t found_ = 0;
    // Index of the member to try first for the next field.
    size_t next_ = 0;
};

// Checks one JSON value against the field's declared kind and stores it through the untyped
// pointer, which must point to a field of exactly that kind. Records and lists come back here for
// their parts. References and events are merely queued, as their targets may not have been built
// yet.
void SceneReader::ReadValue(const Json& v, void* field, const FieldType& type,
                            const FieldContext& c) {
    // Fail throws, so the code after a failed check does not run; the casts and accessors below
    // count on that.
    auto fail = [&](const std::string& expected) { Fail(*c.object, c.Field(), expected + Got(v)); };
    // A callable instead of a string, so the field path is not put together for each value that
    // reads well.
    const auto cField = [&] { return c.Field(); };
    switch (type.kind) {
    case FieldKind::Bool:
        if (!v.is_boolean()) fail("expects true or false");
        *static_cast<bool*>(field) = v.boolean();
        break;
    case FieldKind::Int: {
        if (!v.is_integer())
            fail(LooksWhole(v) ? "expects a 32-bit integer" : "expects an integer");
        const int64_t n = v.integer();
        // Compared in 64 bits before narrowing: 2147483648 is refused here, where the cast would
        // have changed it.
        if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
            fail("expects a 32-bit integer");
        *static_cast<int32_t*>(field) = int32_t(n);
        break;
    }
    case FieldKind::Float:
        if (!v.is_number()) fail("expects a number");
        *static_cast<float*>(field) = ReadFloat(v, *c.object, cField, "expects a number");
        break;
    case FieldKind::String:
        if (!v.is_string()) fail("expects a string");
        *static_cast<std::string*>(field) = std::string(v.string());
        break;
    case FieldKind::Enum: {
        // Null when the enum's names are not registered. Then a name in the file cannot be matched
        // and fails, while a number is still taken if it fits 32 bits.
        const EnumEntry* e = registry_.FindEnum(*type.type);
        auto names = [&] {
            std::string list;
            if (e)
                for (auto& [n, x] : e->values)
                    list += (list.empty() ? "" : ", ") + n;
            return e ? " (" + list + ")" : std::string(" (its value names are not registered)");
        };
        if (v.is_integer()) {
            // Only values the type declares: a stray number would be a state no code expects.
            const int64_t n = v.integer();
            const bool known = e ? IsEnumValue(*e, n)
                                 : n >= std::numeric_limits<int32_t>::min() &&
                                       n <= std::numeric_limits<int32_t>::max();
            if (!known)
                Fail(*c.object, c.Field(),
                     std::to_string(n) + " is not a value of " + registry_.NameOf(*type.type) +
                         names());
            // field is untyped here, so the type's own setter does the store.
            type.setEnum(field, n);
        } else if (v.is_string()) {
            // Names have to match one declared value; a combination of flags can be given as a
            // number, not as text.
            const int64_t* value = e ? e->ValueOf(v.string()) : nullptr;
            if (!value)
                Fail(*c.object, c.Field(),
                     "'" + std::string(v.string()) + "' is not a value of " +
                         registry_.NameOf(*type.type) + names());
            type.setEnum(field, *value);
        } else {
            fail("expects a value name or number of " + registry_.NameOf(*type.type));
        }
        break;
    }
    case FieldKind::Vector2:
        if (!Numbers(v, 2)) fail("expects [x, y]");
        *static_cast<Vector2*>(field) = {ReadFloat(v[0], *c.object, cField, "expects [x, y]"),
                                         ReadFloat(v[1], *c.object, cField, "expects [x, y]")};
        break;
    case FieldKind::Vector3:
        if (!Numbers(v, 3)) fail("expects [x, y, z]");
        *static_cast<Vector3*>(field) = ReadVector3(v, *c.object, cField, "expects [x, y, z]");
        break;
    case FieldKind::Vector4: {
        if (!Numbers(v, 4)) fail("expects [x, y, z, w]");
        float f[4];
        for (size_t i = 0; i < 4; ++i)
            f[i] = ReadFloat(v[i], *c.object, cField, "expects [x, y, z, w]");
        *static_cast<Vector4*>(field) = {f[0], f[1], f[2], f[3]};
        break;
    }
    case FieldKind::Quaternion:
        // The number of elements picks the form: three are Euler degrees, four are the quaternion
        // itself.
        if (Numbers(v, 3)) {
            *static_cast<Quaternion*>(field) =
                Euler(ReadVector3(v, *c.object, cField, "expects Euler degrees [x, y, z]"));
        } else if (Numbers(v, 4)) {
            // The file has x, y, z, w but the constructor takes w first, which is why f[3] leads
            // below.
            float f[4];
            for (size_t i = 0; i < 4; ++i)
                f[i] = ReadFloat(v[i], *c.object, cField, "expects a quaternion [x, y, z, w]");
            // Written values are kept bit for bit; only hand-written, clearly non-unit ones
            // are normalised. A zero quaternion is no rotation at all.
            Quaternion q(f[3], f[0], f[1], f[2]);
            // Summed in double, because squares of large floats leave the float range: 1e30
            // squared is 1e60.
            const double len2 =
                double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z + double(q.w) * q.w;
            // Written as a negated comparison so that NaN fails as well. A length near zero has to
            // stop here, before it is used as a divisor.
            if (!(len2 > 1e-12) || !std::isfinite(len2))
                fail("expects a quaternion [x, y, z, w] of non-zero length");
            // The band leaves room for rounded decimals. [0, 0.7071, 0, 0.7071] has a squared
            // length of about 0.99998 and is kept as written; 0.707 twice gives about 0.9997 and
            // is normalised; [0, 0, 0, 2] gives 4 and becomes [0, 0, 0, 1].
            if (len2 < 0.9998 || len2 > 1.0002) {
                const float len = float(std::sqrt(len2));
                q = Quaternion(q.w / len, q.x / len, q.y / len, q.z / len);
            }
            *static_cast<Quaternion*>(field) = q;
        } else {
            fail("expects Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
        }
        break;
    case FieldKind::Color: {
        if (!Numbers(v, 3) && !Numbers(v, 4)) fail("expects [r, g, b] or [r, g, b, a]");
        // Alpha starts at 1, so [1, 0, 0] is opaque red. Components are limited to the float
        // range, not to 0..1.
        float f[4] = {0.f, 0.f, 0.f, 1.f};
        for (size_t i = 0; i < v.size(); ++i)
            f[i] = ReadFloat(v[i], *c.object, cField, "expects [r, g, b] or [r, g, b, a]");
        *static_cast<Color*>(field) = {f[0], f[1], f[2], f[3]};
        break;
    }
    case FieldKind::Reference:
        // Null needs no lookup and is stored at once, which also clears a reference that came from
        // a prefab.
        if (v.is_null()) {
            type.setRef(field, nullptr);
        } else if (v.is_string() || (v.is_object() && type.refKind != RefKind::Asset)) {
            // The target may stand further down in the file, so the field's address and the JSON
            // value are kept for the second pass in Build. Path() is taken now because the
            // context's prefix and name are gone by then. An object form is let through for all
            // kinds but assets, which ResolveRef reads as plain strings.
            refs_.push_back({field, &type, &v, c.object, *c.typeName, c.Path()});
        } else {
            fail(type.refKind == RefKind::Asset ? "expects an asset path or null"
                                                : "expects a path, a reference object or null");
        }
        break;
    case FieldKind::Record: {
        if (!v.is_object()) fail("expects an object");
        // A record is read like a component of its own, with the path so far as prefix, so unknown
        // keys inside it are caught and named too. For element 2 of "steps" the prefix is
        // "steps[2].".
        FieldReader sub(*this, v, *c.object, *c.owner, *c.typeName, c.Path() + ".");
        type.reflect(field, sub);
        sub.CheckUnknown();
        break;
    }
    case FieldKind::List: {
        if (!v.is_array()) fail("expects an array");
        // A fixedSize of 0 means any length.
        if (type.fixedSize && v.size() != type.fixedSize)
            fail("expects " + std::to_string(type.fixedSize) + " elements");
        // The size is set before any element is read: a reference inside an element queues that
        // element's address, and a later resize could move it. An empty array empties the list.
        if (type.resize) type.resize(field, v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            // The context holds a view of this string, so it has to live until withElement
            // returns. Lists within lists add up, as in "grid[1][0]".
            const std::string element = std::string(c.name) + "[" + std::to_string(i) + "]";
            // withElement calls this with the address of element i, so the container's own type
            // need not be known here.
            auto read = [&](void* e) {
                ReadValue(v[i], e, *type.element,
                          {c.object, c.owner, c.typeName, c.prefix, element});
            };
            type.withElement(field, i, read);
        }
        break;
    }
    case FieldKind::Event:
        // Just the array is checked now; the listeners in it are checked by BindListeners, once
        // their targets exist.
        if (!v.is_array()) fail("expects an array of listeners");
        events_.push_back({field, &type, &v, c.object, c.owner, *c.typeName, c.Path()});
        break;
    }
}

// Reads a component's "fields" object. Reflect drives the reader field by field, and the check for
// unknown keys has to follow it because it relies on the names collected on the way.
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

// Ends the load by throwing. Callers go on as if the tested condition held, so this must not
// return.
void SceneReader::Fail(const std::string& objectPath, const std::string& field,
                       const std::string& problem) const {
    throw SceneLoadError(file_, objectPath, field, problem);
}
// The path is taken from the live hierarchy, so an object has to be attached to its parent before
// errors about it can name it in full.
void SceneReader::Fail(const GameObject& go, const std::string& field,
                       const std::string& problem) const {
    Fail(go.transform().GetPath(), field, problem);
}

// Does not throw: a missing name or one that is not a string gives an empty result, and Build is
// where the wrong type is reported.
std::string SceneReader::SceneName(const JsonDocument& doc) const {
    const Json& root = doc.root();
    if (const Json* it = root.find("name"); it && it->is_string()) return std::string(it->string());
    return {};
}

// Runs in three steps: check the top-level keys, create everything, then connect references and
// listeners. The connecting has to come last because a path may lead to any object in the file.
void SceneReader::Build(const JsonDocument& document) {
    // Set before the first check, since Got reads the source text through it.
    doc_ = &document;
    const Json& doc = document.root();
    if (!doc.is_object()) Fail("", "", "a scene file is a JSON object with \"objects\"" + Got(doc));
    // Top-level keys are checked before any object is made, so a misspelt one is reported with
    // nothing built.
    for (const Json& member : doc) {
        if (member.key() == "name") {
            if (!member.is_string()) Fail("", "name", "expects a string" + Got(member));
        } else if (member.key() != "objects") {
            Fail("", std::string(member.key()),
                 "unknown key (a file has \"name\" and \"objects\")");
        }
    }
    const Json* objects = doc.find("objects");
    // A missing key and one of the wrong type share the message; Got is added when there is a
    // value to show.
    if (!objects || !objects->is_array())
        Fail("", "objects", "expects an array of objects" + (objects ? Got(*objects) : ""));
    for (size_t i = 0; i < objects->size(); ++i)
        BuildObject((*objects)[i], nullptr, i);

    // Everything exists now: references may point anywhere in the file.
    for (const PendingRef& r : refs_) {
        GameObject& from = *r.object;
        r.type->setRef(r.field,
                       ResolveRef(*r.value, *r.type, from, [&] { return r.owner + "." + r.path; }));
    }
    // Listeners go through the same path lookup as references, and so need the finished tree as
    // well.
    for (const PendingEvent& e : events_)
        BindListeners(e);

    // Every value of a file is checked on the way, so this only guards against a value the
    // checks above missed: nothing nested too deep is ever accepted.
    if (document.firstTooDeep() != std::string::npos) {
        int line = 0, column = 0;
        document.LineColumn(document.firstTooDeep(), line, column);
        throw SceneLoadError(file_, "", "", "an array or object " + kTooDeep, line, column);
    }
}

// Attaches a new object to its parent or records it as a root. Each entry of "objects" adds one
// root in file order, so a position in roots_ equals the index in the file; FailAmbiguous relies
// on that.
void SceneReader::Register(GameObject& go, Transform* parent) {
    if (parent)
        go.transform().SetParent(parent, false);
    else
        roots_.push_back(&go);
}

// Names an entry by its position in the file, for errors raised before the object exists or where
// its name would not tell it apart. Index 2 at the top gives "objects[2]", and below a parent its
// path followed by "/children[2]".
std::string SceneReader::Place(const Transform* parent, size_t index) {
    if (!parent) return "objects[" + std::to_string(index) + "]";
    return parent->GetPath() + "/children[" + std::to_string(index) + "]";
}

// Builds one entry and, through BuildChildren, everything below it. Until Create has run, errors
// use the position in the file; after Register they use the object's path.
void SceneReader::BuildObject(const Json& j, Transform* parent, size_t index) {
    const auto where = [&] { return Place(parent, index); };
    // Tested before is_object so that the message speaks of the depth and not of a wrong type.
    if (j.is_too_deep()) Fail(where(), "", "objects " + kTooDeep);
    if (!j.is_object()) Fail(where(), "", "an object entry is a JSON object" + Got(j));
    // An entry with "prefab" allows other keys and is handled completely by the other method.
    if (j.contains("prefab")) return BuildPrefabInstance(j, parent, index);
    std::string name = "GameObject";
    // Name and active state are read ahead of the remaining keys because Create takes both.
    if (const Json* it = j.find("name")) {
        if (!it->is_string()) Fail(where(), "name", "expects a string" + Got(*it));
        name = std::string(it->string());
    }
    bool active = true;
    if (const Json* it = j.find("active")) {
        if (!it->is_boolean()) Fail(where(), "active", "expects true or false" + Got(*it));
        active = it->boolean();
    }
    GameObject* go = GameObject::Create(name, active);
    // Attached before anything more is read, so that errors from here on show the full path.
    Register(*go, parent);
    // False means a new object: name and active were already given to Create and are not applied
    // again, while tag, layer and transform are. This call also rejects unknown keys.
    ApplyCommonKeys(*go, j, false);
    if (const Json* it = j.find("components")) ReadComponents(*go, *it);
    if (const Json* it = j.find("children")) BuildChildren(*go, *it);
}

// Serves plain objects and prefab instances alike; for an instance the new children join those the
// prefab brought.
void SceneReader::BuildChildren(GameObject& go, const Json& list) {
    if (list.is_too_deep()) Fail(go, "children", "objects " + kTooDeep);
    if (!list.is_array()) Fail(go, "children", "expects an array of objects" + Got(list));
    for (size_t i = 0; i < list.size(); ++i)
        BuildObject(list[i], &go.transform(), i);
}

// name, tag, layer, active, transform; with `partial` (prefab instances and overrides) the
// keys are changes to what the prefab has.
void SceneReader::ApplyCommonKeys(GameObject& go, const Json& j, bool partial) {
    for (const Json& v : j) {
        const std::string_view key = v.key();
        if (key == "name") {
            if (!v.is_string()) Fail(go, "name", "expects a string" + Got(v));
            // For a plain object the name was used in Create; for a prefab instance or an override
            // this is where it changes.
            if (partial) go.name = std::string(v.string());
        } else if (key == "tag") {
            if (!v.is_string()) Fail(go, "tag", "expects a string" + Got(v));
            go.tag = std::string(v.string());
        } else if (key == "layer") {
            // The range is tested on the 64-bit value, so the cast to int below cannot lose
            // anything.
            if (!v.is_integer() || v.integer() < 0 || v.integer() > 31)
                Fail(go, "layer", "expects an integer from 0 to 31" + Got(v));
            go.SetLayer(int(v.integer()));
        } else if (key == "active") {
            if (!v.is_boolean()) Fail(go, "active", "expects true or false" + Got(v));
            if (partial) go.SetActive(v.boolean());
        } else if (key == "transform") {
            ReadTransform(go, v);
        } else if (key == "components" || key == "children" ||
                   (partial && (key == "prefab" || key == "overrides"))) {
            // handled by the caller
        } else {
            Fail(go, std::string(key), "unknown key");
        }
    }
}

// Parts left out keep their present value, which for a prefab instance is the prefab's. All three
// are local to the parent. Rotation takes Euler degrees here, without the four-number form that
// quaternion fields accept.
void SceneReader::ReadTransform(GameObject& go, const Json& j) {
    if (!j.is_object()) Fail(go, "transform", "expects an object" + Got(j));
    Transform& t = go.transform();
    for (const Json& v : j) {
        const std::string_view key = v.key();
        const auto field = [&] { return "transform." + std::string(key); };
        if (key != "position" && key != "rotation" && key != "scale")
            Fail(go, field(), "unknown key (position, rotation, scale)");
        const char* expected =
            key == "rotation" ? "expects Euler degrees [x, y, z]" : "expects [x, y, z]";
        // Makes sure there are three elements before ReadVector3 indexes them.
        if (!Numbers(v, 3)) Fail(go, field(), expected + Got(v));
        const Vector3 value = ReadVector3(v, go, field, expected);
        if (key == "position")
            t.SetLocalPosition(value);
        else if (key == "rotation")
            t.SetLocalRotation(Euler(value));
        else
            t.SetLocalScale(value);
    }
}

// Adds one new component per entry, in file order. Changing components that a prefab already has
// is the work of PatchComponents.
void SceneReader::ReadComponents(GameObject& go, const Json& list) {
    if (!list.is_array()) Fail(go, "components", "expects an array" + Got(list));
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        const auto where = [i](const char* key) {
            return "components[" + std::to_string(i) + "]" + key;
        };
        if (!entry.is_object()) Fail(go, where(""), "expects an object with \"type\"" + Got(entry));
        const Json *type = nullptr, *enabled = nullptr, *fields = nullptr;
        // The keys are gathered first and used afterwards, so their order within the entry does
        // not matter: "fields" may stand before "type".
        for (const Json& v : entry) {
            if (v.key() == "type")
                type = &v;
            else if (v.key() == "enabled")
                enabled = &v;
            else if (v.key() == "fields")
                fields = &v;
            else
                Fail(go, where(".") + std::string(v.key()), "unknown key (type, enabled, fields)");
        }
        if (!type || !type->is_string())
            Fail(go, where(".type"), "expects the component type name");
        const TypeEntry* t = registry_.Find(type->string());
        if (!t)
            Fail(go, where(".type"),
                 "unknown component type '" + std::string(type->string()) + "'");
        // Taken from the registry entry rather than the JSON text, so messages carry the
        // registered name.
        const std::string& typeName = t->name;
        // A type can be known and still have no factory. Transform gets its own message because it
        // is set through a key of the object, not as a component.
        if (!t->factory)
            Fail(go, where(".type"),
                 typeName == "Transform"
                     ? "every object has its Transform: set it with \"transform\""
                     : "'" + typeName +
                           "' cannot be created (abstract, or no default constructor)");
        // The component is attached before its fields are read, so fields overwrite what its
        // construction set.
        Component* c = go.AddComponent(t->factory());
        if (enabled) {
            // asBehaviour gives null for components that cannot be switched off; "enabled" on one
            // of those is an error and is not ignored.
            if (!c->asBehaviour()) Fail(go, where(".enabled"), typeName + " is not a Behaviour");
            if (!enabled->is_boolean())
                Fail(go, where(".enabled"), "expects true or false" + Got(*enabled));
            c->asBehaviour()->enabled = enabled->boolean();
        }
        if (fields) {
            if (!fields->is_object())
                Fail(go, where(".fields"), "expects an object" + Got(*fields));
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

// Creates an instance of a prefab and applies the entry's changes to it. The order matters: the
// instance's own keys, then the overrides, then extra children, so that override paths are looked
// up among the prefab's objects and cannot hit a child added by this file.
void SceneReader::BuildPrefabInstance(const Json& j, Transform* parent, size_t index) {
    const auto where = [&] { return Place(parent, index); };
    // BuildObject calls this after finding the key, so the lookup cannot come back empty.
    const Json& p = *j.find("prefab");
    if (!p.is_string()) Fail(where(), "prefab", "expects a prefab path" + Got(p));
    const std::string path(p.string());
    Prefab* prefab = nullptr;
    // Loaded here instead of through LoadPrefabAsset because there is no object yet to report
    // against; the place in the file stands in for it.
    try {
        prefab = Resources::Load<Prefab>(path);
    } catch (const SceneLoadError& e) {
        Fail(where(), "prefab", "in prefab '" + path + "': " + e.what());
    }
    if (!prefab) Fail(where(), "prefab", "no prefab '" + path + "'");

    GameObject* go = detail::InstantiateImpl(&prefab->root(), {}, nullptr);
    // The instance gets the prefab root's name whatever instantiation called it. It has to come
    // before ApplyCommonKeys, where a "name" in the file may replace it.
    go->name = prefab->root().name;
    Register(*go, parent);
    ApplyCommonKeys(*go, j, true);
    // ApplyCommonKeys lets this key pass unread, so without the check it would be dropped
    // silently.
    if (j.contains("components"))
        Fail(*go, "components", "a prefab instance changes components through \"overrides\"");
    if (const Json* it = j.find("overrides")) {
        if (!it->is_object()) Fail(*go, "overrides", "expects an object keyed by path" + Got(*it));
        for (const Json& patch : *it) {
            const std::string key(patch.key());
            // "." means the instance's root. Other keys are paths below it, without the root's
            // name: "Arm/Hand" is the child Hand of the root's child Arm.
            GameObject* target = go;
            if (key != ".") {
                // Names are compared as they are at this moment, so an override that renames an
                // object affects the paths of the overrides after it.
                target = FindBelow(*go, key, *go, "overrides." + key);
                if (!target)
                    Fail(*go, "overrides." + key,
                         "no object '" + key + "' in prefab '" + path + "'");
            }
            if (!patch.is_object())
                Fail(*target, "overrides." + key, "expects an object" + Got(patch));
            // ApplyCommonKeys skips these keys in partial mode, so they have to be refused before
            // it runs.
            for (const Json& v : patch)
                if (v.key() == "children" || v.key() == "prefab" || v.key() == "overrides")
                    Fail(*target, "overrides." + key + "." + std::string(v.key()),
                         "not allowed in an override");
            ApplyCommonKeys(*target, patch, true);
            if (const Json* c = patch.find("components")) PatchComponents(*target, *c);
        }
    }
    if (const Json* it = j.find("children")) BuildChildren(*go, *it);
}

// Changes components the instance already has and adds none. An entry picks its component by type
// and, where there are several of that type, by "index".
void SceneReader::PatchComponents(GameObject& go, const Json& list) {
    if (!list.is_array()) Fail(go, "components", "expects an array" + Got(list));
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        const std::string where = "components[" + std::to_string(i) + "]";
        if (!entry.is_object()) Fail(go, where, "expects an object with \"type\"" + Got(entry));
        for (const Json& v : entry)
            if (v.key() != "type" && v.key() != "index" && v.key() != "enabled" &&
                v.key() != "fields")
                Fail(go, where + "." + std::string(v.key()),
                     "unknown key (type, index, enabled, fields)");
        const Json* type = entry.find("type");
        if (!type || !type->is_string())
            Fail(go, where + ".type", "expects the component type name");
        const std::string typeName(type->string());
        const TypeEntry* t = registry_.Find(typeName);
        if (!t) Fail(go, where + ".type", "unknown component type '" + typeName + "'");
        // Without "index" the first match is meant.
        int64_t index = 0;
        if (const Json* it = entry.find("index")) {
            if (!it->is_integer() || it->integer() < 0)
                Fail(go, where + ".index", "expects a non-negative integer" + Got(*it));
            index = it->integer();
        }
        Component* c = nullptr;
        // index counts down on matching components alone, as && skips the decrement for the
        // others. With index 1 the first match compares 1 and leaves 0, and the second compares 0
        // and is taken.
        for (auto& owned : go.components())
            if (t->isInstance(*owned) && index-- == 0) {
                c = owned.get();
                break;
            }
        // Reached both when the type is missing and when index is beyond the last match.
        if (!c) Fail(go, where + ".type", "the prefab object has no " + typeName + " to override");
        if (const Json* enabled = entry.find("enabled")) {
            if (!c->asBehaviour() || !enabled->is_boolean())
                Fail(go, where + ".enabled", "expects true or false on a Behaviour");
            c->asBehaviour()->enabled = enabled->boolean();
        }
        if (const Json* fields = entry.find("fields")) {
            if (!fields->is_object())
                Fail(go, where + ".fields", "expects an object" + Got(*fields));
            // Fields the entry leaves out keep the prefab's values, since Visit does not touch
            // them.
            ReadFields(go, *c, typeName, *fields);
        }
    }
}

// ---- References -----------------------------------------------------------------------------

void SceneReader::FailAmbiguous(std::string_view path, const Named& n, GameObject& from,
                                const std::string& field) const {
    // Each object by its place in the file: the two share the path.
    auto place = [&](const GameObject& go) {
        const Transform* parent = go.transform().parent();
        if (parent) return Place(parent, size_t(go.transform().GetSiblingIndex()));
        // roots_ follows the file's order, so the position found is the index in "objects".
        return Place(nullptr,
                     size_t(std::find(roots_.begin(), roots_.end(), &go) - roots_.begin()));
    };
    Fail(from, field,
         "the path '" + std::string(path) + "' is ambiguous: " + place(*n.first) + " and " +
             place(*n.second) + " are both named '" + n.first->name + "'");
}

// Finds an object of the file by its path from the roots, or returns null. "/Level/Door" and
// "Level/Door" are the same: "Level" is looked up among the roots, then "Door" among its children.
// Two siblings of one name are an error only when a path goes through that name.
template <class FieldName>
GameObject* SceneReader::FindPath(std::string_view path, GameObject& from, const FieldName& field) {
    const std::string_view full = path;
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const Transform* parent = nullptr;
    while (true) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        // The names below a parent are indexed the first time a path passes through it and then
        // reused; the null parent stands for the roots. The index is not refreshed, so nothing may
        // be added or renamed once the first path is looked up. Build keeps to this by resolving
        // after all objects exist.
        auto [it, fresh] = index_.try_emplace(parent);
        auto& names = it->second;
        if (fresh) {
            auto add = [&](GameObject* go) {
                // Two objects are enough to report the name as ambiguous, so a third of the same
                // name is not kept.
                Named& n = names[go->name];
                if (!n.first)
                    n.first = go;
                else if (!n.second)
                    n.second = go;
            };
            if (!parent) {
                for (GameObject* r : roots_)
                    add(r);
            } else {
                for (Transform* c : parent->children())
                    add(&c->gameObject());
            }
        }
        auto hit = it->second.find(name);
        if (hit == it->second.end()) return nullptr;
        if (hit->second.second) FailAmbiguous(full, hit->second, from, FieldText(field));
        GameObject* found = hit->second.first;
        // npos means this was the last part of the path. Otherwise the object found becomes the
        // parent for the next part.
        if (slash == std::string_view::npos) return found;
        parent = &found->transform();
        path.remove_prefix(slash + 1);
    }
}

// Like FindPath, but starts from the children of base and never yields base itself. It scans the
// children each time instead of using index_, because overrides call it while the tree is still
// changing and because prefab objects are not in the file's tree.
template <class FieldName>
GameObject* SceneReader::FindBelow(GameObject& base, std::string_view path, GameObject& from,
                                   const FieldName& field) {
    const std::string_view full = path;
    GameObject* at = &base;
    while (true) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        // The first match goes to n.first. A second one fills n.second and ends the search with an
        // error, so the scan has to run through all children before a single match counts.
        Named n;
        for (Transform* c : at->transform().children()) {
            if (c->gameObject().name != name) continue;
            (n.first ? n.second : n.first) = &c->gameObject();
            if (n.second) FailAmbiguous(full, n, from, FieldText(field));
        }
        if (!n.first) return nullptr;
        if (slash == std::string_view::npos) return n.first;
        at = n.first;
        path.remove_prefix(slash + 1);
    }
}

// Turns a reference from the file into the object it means; it fails rather than return null. The
// value must be a string, or an object for kinds other than assets: ReadValue and BindListeners
// check that and deal with null before calling.
template <class FieldName>
Object* SceneReader::ResolveRef(const Json& v, const FieldType& type, GameObject& from,
                                const FieldName& fieldName) {
    // Texts for messages are made only when one is needed.
    const auto field = [&] { return FieldText(fieldName); };
    const auto target = [&] { return registry_.NameOf(*type.type); };
    // For an asset the string is the asset's path, and no object of the scene is involved.
    if (type.refKind == RefKind::Asset) {
        const std::string_view path = v.string();
        Object* asset = type.loadAsset(path);
        if (!asset) Fail(from, field(), "no asset '" + std::string(path) + "' of type " + target());
        return asset;
    }
    GameObject* go = nullptr;
    std::string_view path, prefabPath; // the object is `path` in the file, or below a prefab
    const Json* component = nullptr;
    int64_t index = 0;
    if (v.is_string()) {
        // A bare string is short for an object with just "path": an object of this file.
        path = v.string();
        go = FindPath(path, from, field);
        if (!go) Fail(from, field(), "no object '" + std::string(path) + "' in the file");
    } else {
        const Json* pathValue = nullptr;
        const Json* prefab = nullptr;
        for (const Json& value : v) {
            const std::string_view key = value.key();
            if (key == "path")
                pathValue = &value;
            else if (key == "prefab")
                prefab = &value;
            else if (key == "component")
                component = &value;
            else if (key == "index") {
                if (!value.is_integer() || value.integer() < 0)
                    Fail(from, field(), "\"index\" expects a non-negative integer" + Got(value));
                index = value.integer();
            } else {
                Fail(from, field(),
                     "unknown key '" + std::string(key) +
                         "' in a reference (path, prefab, component, index)");
            }
        }
        // Checked after the loop, when all keys have been seen, so their order in the file is
        // free.
        if (pathValue && !pathValue->is_string())
            Fail(from, field(), "\"path\" expects a string" + Got(*pathValue));
        if (pathValue) path = pathValue->string();
        if (prefab) {
            if (!prefab->is_string())
                Fail(from, field(), "\"prefab\" expects a path" + Got(*prefab));
            prefabPath = prefab->string();
            Prefab* p = LoadPrefabAsset(std::string(prefabPath), from, field());
            // The reference leads to the prefab's own objects, not to an instance in the scene.
            // Without "path" it is the prefab's root; with one, the object below it.
            go = &p->root();
            if (pathValue) {
                go = FindBelow(*go, path, from, field);
                if (!go)
                    Fail(from, field(),
                         "no object '" + std::string(path) + "' in prefab '" +
                             std::string(prefabPath) + "'");
            }
        } else {
            if (!pathValue) Fail(from, field(), "a reference needs \"path\" or \"prefab\"");
            go = FindPath(path, from, field);
            if (!go) Fail(from, field(), "no object '" + std::string(path) + "' in the file");
        }
    }
    // Describes the object for the two messages below, by its path in the file or by prefab and
    // path.
    const auto where = [&] {
        if (prefabPath.empty()) return "'" + std::string(path) + "'";
        return "prefab '" + std::string(prefabPath) + "'" +
               (path.empty() && !v.contains("path") ? "" : " object '" + std::string(path) + "'");
    };

    if (component) {
        if (type.refKind == RefKind::GameObject)
            Fail(from, field(), "a GameObject reference takes no \"component\"");
        if (!component->is_string())
            Fail(from, field(), "\"component\" expects a type name" + Got(*component));
        const std::string_view name = component->string();
        const TypeEntry* t = registry_.Find(name);
        if (!t) Fail(from, field(), "unknown component type '" + std::string(name) + "'");
        Component* found = nullptr;
        // index drops by one per matching component, so 0 takes the first match and 2 the third.
        for (auto& owned : go->components())
            if (t->isInstance(*owned) && index-- == 0) {
                found = owned.get();
                break;
            }
        if (!found) Fail(from, field(), where() + " has no " + std::string(name));
        // The file may name any registered type, so the component found still has to suit the
        // field.
        if (!type.accepts(found))
            Fail(from, field(), "a " + std::string(name) + " is not a " + target());
        return found;
    }
    if (type.refKind == RefKind::GameObject) return go;
    // With no "component" given, the field's own type decides which component of the object is
    // taken.
    Component* c = type.findOn(*go);
    if (!c) Fail(from, field(), where() + " has no " + target());
    return c;
}

// Checks each listener of one event and adds it as a persistent call. It runs after the whole tree
// is built, so paths and reference arguments can be resolved on the spot.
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
        for (const Json& value : l) {
            const std::string_view key = value.key();
            if (key == "target")
                target = &value;
            else if (key == "component")
                component = &value;
            else if (key == "method")
                method = &value;
            else if (key == "argument")
                argument = &value;
            else
                Fail(from, field + "." + std::string(key),
                     "unknown key (target, component, method, argument)");
        }
        if (!target || !target->is_string())
            Fail(from, field + ".target", "expects the path of the target object");
        if (!method || !method->is_string())
            Fail(from, field + ".method", "expects the method name");
        const std::string path(target->string());
        GameObject* go = FindPath(path, from, field + ".target");
        if (!go) Fail(from, field + ".target", "no object '" + path + "' in the file");
        // Without "component" the method is looked up on the GameObject itself; with it, on the
        // first component of that type.
        Object* callee = go;
        if (component) {
            if (!component->is_string())
                Fail(from, field + ".component", "expects a type name" + Got(*component));
            const std::string name(component->string());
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
        const std::string methodName(method->string());
        // The method entry tells below which kind of argument is allowed.
        const MethodEntry* m = registry_.FindMethod(*callee, methodName);
        if (!m)
            Fail(from, field + ".method",
                 registry_.NameOf(typeid(*callee)) + " has no method '" + methodName + "'");

        // The argument stays std::monostate when the file gives none.
        PersistentCall call{Ref<Object>(callee), methodName, std::monostate{}, false};
        if (argument) {
            const Json& a = *argument;
            const std::string where = field + ".argument";
            // The method's declared argument kind decides what JSON is accepted; nothing is
            // converted, except that a whole number also serves for a float.
            switch (m->arg) {
            case ArgKind::None:
                // Fail throws, so control does not run on into the next case.
                Fail(from, where, "method '" + methodName + "' takes no argument");
            case ArgKind::Int:
                if (!a.is_integer() || a.integer() < INT32_MIN || a.integer() > INT32_MAX)
                    Fail(from, where, "expects a 32-bit integer" + Got(a));
                call.argument = int32_t(a.integer());
                break;
            case ArgKind::Float:
                if (!a.is_number()) Fail(from, where, "expects a number" + Got(a));
                call.argument = ReadFloat(a, from, where, "expects a number");
                break;
            case ArgKind::Bool:
                if (!a.is_boolean()) Fail(from, where, "expects true or false" + Got(a));
                call.argument = a.boolean();
                break;
            case ArgKind::String:
                if (!a.is_string()) Fail(from, where, "expects a string" + Got(a));
                call.argument = std::string(a.string());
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
            // A refusal from here arrives as std::invalid_argument and is rethrown with the
            // listener's object and field, so it reads like the other errors of the file.
            AddPersistentCall(*e.component, e.path, e.field, *e.type, std::move(call), registry_);
        } catch (const std::invalid_argument& x) {
            Fail(from, field, x.what());
        }
    }
}

} // namespace engine::sceneio
