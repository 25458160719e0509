#pragma once
// Visitor: the one reflection interface. Every component lists its fields once, in declaration
// order, in an explicit Reflect function; scene files, prefabs, Instantiate and debug dumps all
// run through it:
//
//   void Door::Reflect(engine::Visitor& v) {
//       v.Field("speed", speed);        // float
//       v.Field("leaf", leaf);          // Ref<GameObject>, a path in the scene file
//       v.Field("kind", kind);          // enum, by value name (Registry::Enum) or number
//       v.Field("stops", stops);        // std::vector<Vector3>
//       v.Field("onOpened", onOpened);  // Event<>, persistent listeners from the scene file
//       v.Property("fill", [this] { return fill(); }, [this](float f) { SetFill(f); });
//   }
//
// Field types: bool, int32_t, float, std::string, enums, Vector2/3/4, Quaternion, Color,
// Ref<T> (T = GameObject, any component type, or an asset type: an Object that is neither),
// records (plain structs with their own `void Reflect(engine::Visitor&)`), std::vector and
// std::array of any of these, and Event<...>.
//
// Properties are values behind accessors (a clamped fill amount, an audio source's volume, a
// position derived from the Transform): plain values only (bool, int32_t, float, std::string,
// enums, Vector2/3/4, Quaternion, Color).
//
// Sections: the visitor · properties · field type descriptors · persistent call arguments ·
// internals.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/math/Math.h"

namespace engine {

struct FieldType;
template <class T> const FieldType& FieldTypeOf();
class PropertyAccess;

// Stored properties are read from scene files, written to dumps and copied by Instantiate
// through their accessors. A Derived one is a view of state that is written and copied anyway
// (RectTransform's anchoredPosition is the Transform's position): scene files may set it, but
// dumps and copies leave it to that state, so the two can never disagree (a subtree written as
// a prefab and read without its old parent, a copy made before it has its new parent).
enum class PropertyKind : uint8_t { Stored, Derived };

// ---- The visitor --------------------------------------------------------------------------
// Game code only calls Field and Property. Readers, writers and copiers implement Visit, which
// receives each field with a descriptor of its type (FieldTypeOf<T>()).
class Visitor {
public:
    virtual ~Visitor() = default;

    template <class T> void Field(std::string_view name, T& value) {
        Visit(name, &value, FieldTypeOf<T>());
    }

    // A value read with `get()` and stored with `set(value)`. The setter runs only with a value
    // that differs from what get() returns, so a file that leaves the property out, a dump, or
    // a copy of an equal value calls no setter. The accessors should capture `this` only:
    // Instantiate keeps copies of them past the Reflect call, for as long as the object lives.
    template <class Get, class Set>
    void Property(std::string_view name, Get get, Set set,
                  PropertyKind kind = PropertyKind::Stored);

    virtual void Visit(std::string_view name, void* value, const FieldType& type) = 0;
    // Receives each property. By default it is visited as a field holding a copy of its value
    // (PropertyAccess::VisitAsField), which is all readers and writers need.
    virtual void VisitProperty(std::string_view name, const PropertyAccess& property);
};

// ---- Properties ---------------------------------------------------------------------------
// The accessors of one property, as a visitor sees them.
class PropertyAccess {
public:
    virtual ~PropertyAccess() = default;
    virtual const FieldType& type() const = 0;
    virtual PropertyKind kind() const = 0;
    // Visits a temporary holding the value as the field `name`, then stores it if it changed.
    virtual void VisitAsField(Visitor& v, std::string_view name) const = 0;
    // Writes the value into `out`, an object of the C++ type type().type names.
    virtual void GetInto(void* out) const = 0;
    // Stores the value of `from` (a property of the same type, usually on another object);
    // std::logic_error when the types differ.
    virtual void CopyFrom(const PropertyAccess& from) const = 0;
    // A copy of these accessors that outlives the Reflect call.
    virtual std::unique_ptr<PropertyAccess> Clone() const = 0;
};

inline void Visitor::VisitProperty(std::string_view name, const PropertyAccess& property) {
    property.VisitAsField(*this, name);
}

// ---- Persistent call arguments ------------------------------------------------------------
// The constant argument of a scene-file listener, or the event's own argument when the listener
// passes it on. Methods bound from scene files take none or one of these.
enum class ArgKind : uint8_t { None, Int, Float, Bool, String, Object };
using Argument = std::variant<std::monostate, int32_t, float, bool, std::string, Ref<Object>>;

// A persistent listener as the core Event stores it (target path, method, argument text).
struct ListenerInfo {
    std::string target, method, argument;
};

// ---- Field type descriptors ---------------------------------------------------------------
// One static descriptor per C++ field type. Only the members of its kind are set.
enum class FieldKind : uint8_t {
    Bool,
    Int,
    Float,
    String,
    Enum,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Color,
    Reference, // Ref<T>
    Record,    // struct with Reflect
    List,      // std::vector / std::array
    Event,     // Event<...>
};
enum class RefKind : uint8_t { GameObject, Component, Asset };

namespace detail {
// A non-owning callable reference, so that list access allocates nothing.
class ElementFn {
public:
    template <class F>
    ElementFn(F& f) : ctx_(&f), call_([](void* c, void* e) { (*static_cast<F*>(c))(e); }) {}
    void operator()(void* element) const { call_(ctx_, element); }

private:
    void* ctx_;
    void (*call_)(void*, void*);
};
} // namespace detail

struct FieldType {
    FieldKind kind;
    const std::type_info* type; // the field's C++ type (for Reference: the referenced T)

    // Bool .. Color, Enum: plain copy.
    void (*assign)(void* dst, const void* src) = nullptr;
    // Enum
    int64_t (*getEnum)(const void* field) = nullptr;
    void (*setEnum)(void* field, int64_t value) = nullptr;
    // Reference
    RefKind refKind = RefKind::Asset;
    Object* (*getRef)(const void* field) = nullptr;
    void (*setRef)(void* field, Object* target) = nullptr; // target must be accepted
    bool (*accepts)(const Object* target) = nullptr;       // is it a T
    Component* (*findOn)(GameObject& go) = nullptr;        // first T on the object
    Object* (*loadAsset)(std::string_view path) = nullptr; // Resources::Load<T>
    // Record
    void (*reflect)(void* record, Visitor& v) = nullptr;
    // List (fixedSize for std::array, resize is null then)
    const FieldType* element = nullptr;
    size_t fixedSize = 0;
    size_t (*size)(const void* list) = nullptr;
    void (*resize)(void* list, size_t n) = nullptr;
    // Calls fn with a pointer to element i (a temporary for std::vector<bool>, written back).
    void (*withElement)(void* list, size_t i, const detail::ElementFn& fn) = nullptr;
    // Event
    ArgKind eventArg = ArgKind::None; // the event's single argument, if it can be passed on
    size_t (*persistentCount)(const void* event) = nullptr;
    size_t (*listenerCount)(const void* event) = nullptr;
    std::vector<ListenerInfo> (*persistentInfos)(const void* event) = nullptr;
    void (*addPersistent)(void* event, std::function<void(const Argument*)> call,
                          ListenerInfo info) = nullptr;
    void (*copyPersistent)(void* dst, const void* src) = nullptr; // keeps persistent ones only
};

// ---- Internals ----------------------------------------------------------------------------
namespace detail {
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <class T> struct IsArray : std::false_type {};
template <class T, size_t N> struct IsArray<std::array<T, N>> : std::true_type {
    using Element = T;
    static constexpr size_t size = N;
};
template <class T> struct IsEvent : std::false_type {};
template <class... A> struct IsEvent<Event<A...>> : std::true_type {};
template <class T>
concept ReflectedRecord = !std::is_base_of_v<Object, T> && requires(T & t, Visitor& v) {
    t.Reflect(v);
};
template <class> inline constexpr bool kUnsupported = false;

template <class T> constexpr ArgKind ArgKindOf() {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, int32_t>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<D, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
        return ArgKind::String;
    else
        return ArgKind::None;
}
template <class T> Argument ToArgument(const T& value) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, std::string_view>)
        return std::string(value);
    else
        return D(value);
}

template <class T> void Assign(void* d, const void* s) {
    *static_cast<T*>(d) = *static_cast<const T*>(s);
}

template <class T> FieldType MakeRefType() {
    static_assert(std::is_base_of_v<Object, T>, "Ref<T> fields need T derived from engine::Object");
    FieldType t{.kind = FieldKind::Reference, .type = &typeid(T)};
    if constexpr (std::is_same_v<T, GameObject>)
        t.refKind = RefKind::GameObject;
    else if constexpr (std::is_base_of_v<Component, T>)
        t.refKind = RefKind::Component;
    else
        t.refKind = RefKind::Asset;
    t.getRef = [](const void* f) -> Object* { return static_cast<const Ref<T>*>(f)->get(); };
    t.setRef = [](void* f, Object* o) { *static_cast<Ref<T>*>(f) = Ref<T>(dynamic_cast<T*>(o)); };
    t.accepts = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
    if constexpr (std::is_base_of_v<Component, T>)
        t.findOn = [](GameObject& go) -> Component* { return go.GetComponent<T>(); };
    if constexpr (!std::is_same_v<T, GameObject> && !std::is_base_of_v<Component, T>)
        t.loadAsset = [](std::string_view p) -> Object* { return Resources::Load<T>(p); };
    return t;
}

template <class... A> FieldType MakeEventType() {
    using E = Event<A...>;
    FieldType t{.kind = FieldKind::Event, .type = &typeid(E)};
    if constexpr (sizeof...(A) == 1) t.eventArg = (ArgKindOf<A>(), ...);
    t.persistentCount = [](const void* e) {
        return static_cast<const E*>(e)->GetPersistentEventCount();
    };
    t.listenerCount = [](const void* e) { return static_cast<const E*>(e)->listenerCount(); };
    t.persistentInfos = [](const void* e) {
        std::vector<ListenerInfo> out;
        for (auto& i : static_cast<const E*>(e)->persistentListeners())
            out.push_back({i.targetPath, i.method, i.argument});
        return out;
    };
    t.addPersistent = [](void* e, std::function<void(const Argument*)> call, ListenerInfo info) {
        static_cast<E*>(e)->AddPersistentListener(
            [call = std::move(call)](A... args) {
                if constexpr (sizeof...(A) == 1 && ((ArgKindOf<A>() != ArgKind::None) && ...)) {
                    const Argument passed = (ToArgument(args), ...);
                    call(&passed);
                } else {
                    call(nullptr);
                }
            },
            {std::move(info.target), std::move(info.method), std::move(info.argument)});
    };
    t.copyPersistent = [](void* d, const void* s) {
        E& dst = *static_cast<E*>(d);
        dst = *static_cast<const E*>(s);
        dst.RemoveAllListeners();
    };
    return t;
}

template <class T> FieldType MakeFieldType() {
    if constexpr (std::is_same_v<T, bool>) {
        return {.kind = FieldKind::Bool, .type = &typeid(T), .assign = Assign<T>};
    } else if constexpr (std::is_same_v<T, int32_t>) {
        return {.kind = FieldKind::Int, .type = &typeid(T), .assign = Assign<T>};
    } else if constexpr (std::is_same_v<T, float>) {
        return {.kind = FieldKind::Float, .type = &typeid(T), .assign = Assign<T>};
    } else if constexpr (std::is_same_v<T, std::string>) {
        return {.kind = FieldKind::String, .type = &typeid(T), .assign = Assign<T>};
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return {.kind = FieldKind::Vector2, .type = &typeid(T), .assign = Assign<T>};
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return {.kind = FieldKind::Vector3, .type = &typeid(T), .assign = Assign<T>};
    } else if constexpr (std::is_same_v<T, Vector4>) {
        return {.kind = FieldKind::Vector4, .type = &typeid(T), .assign = Assign<T>};
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        return {.kind = FieldKind::Quaternion, .type = &typeid(T), .assign = Assign<T>};
    } else if constexpr (std::is_same_v<T, Color>) {
        return {.kind = FieldKind::Color, .type = &typeid(T), .assign = Assign<T>};
    } else if constexpr (std::is_enum_v<T>) {
        return {.kind = FieldKind::Enum,
                .type = &typeid(T),
                .assign = Assign<T>,
                .getEnum = [](const void* f) { return int64_t(*static_cast<const T*>(f)); },
                .setEnum = [](void* f, int64_t v) { *static_cast<T*>(f) = T(v); }};
    } else if constexpr (IsRef<T>::value) {
        return MakeRefType<typename IsRef<T>::Target>();
    } else if constexpr (IsEvent<T>::value) {
        return []<class... A>(Event<A...>*) { return MakeEventType<A...>(); }((T*)nullptr);
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        FieldType t{.kind = FieldKind::List, .type = &typeid(T)};
        t.element = &FieldTypeOf<E>();
        t.size = [](const void* l) { return static_cast<const T*>(l)->size(); };
        t.resize = [](void* l, size_t n) { static_cast<T*>(l)->resize(n); };
        t.withElement = [](void* l, size_t i, const ElementFn& fn) {
            T& list = *static_cast<T*>(l);
            if constexpr (std::is_same_v<E, bool>) {
                bool value = list.at(i);
                fn(&value);
                list.at(i) = value;
            } else {
                fn(&list.at(i));
            }
        };
        return t;
    } else if constexpr (IsArray<T>::value) {
        FieldType t{.kind = FieldKind::List, .type = &typeid(T)};
        t.element = &FieldTypeOf<typename IsArray<T>::Element>();
        t.fixedSize = IsArray<T>::size;
        t.size = [](const void*) { return IsArray<T>::size; };
        t.withElement = [](void* l, size_t i, const ElementFn& fn) {
            fn(&static_cast<T*>(l)->at(i));
        };
        return t;
    } else if constexpr (ReflectedRecord<T>) {
        return {.kind = FieldKind::Record, .type = &typeid(T), .reflect = [](void* r, Visitor& v) {
                    static_cast<T*>(r)->Reflect(v);
                }};
    } else {
        static_assert(kUnsupported<T>,
                      "Visitor::Field: unsupported field type (bool, int32_t, float, std::string, "
                      "enum, Vector2/3/4, Quaternion, Color, Ref<T>, a struct with Reflect, "
                      "std::vector / std::array of these, Event<...>)");
    }
}
} // namespace detail

template <class T> const FieldType& FieldTypeOf() {
    static const FieldType type = detail::MakeFieldType<T>();
    return type;
}

namespace detail {
template <class T>
concept PropertyValue = std::is_same_v<T, bool> || std::is_same_v<T, int32_t> ||
    std::is_same_v<T, float> || std::is_same_v<T, std::string> || std::is_enum_v<T> ||
    std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4> ||
    std::is_same_v<T, Quaternion> || std::is_same_v<T, Color>;

template <class T> bool SameValue(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, float>)
        return a == b || (a != a && b != b); // NaN stays NaN without a setter call
    else
        return a == b;
}

template <class T, class Get, class Set> class PropertyImpl final : public PropertyAccess {
public:
    PropertyImpl(Get get, Set set, PropertyKind kind)
        : get_(std::move(get)), set_(std::move(set)), kind_(kind) {}
    const FieldType& type() const override { return FieldTypeOf<T>(); }
    PropertyKind kind() const override { return kind_; }
    void VisitAsField(Visitor& v, std::string_view name) const override {
        const T before = get_();
        T value = before;
        v.Visit(name, &value, FieldTypeOf<T>());
        if (!SameValue(value, before)) set_(value);
    }
    void GetInto(void* out) const override { *static_cast<T*>(out) = get_(); }
    void CopyFrom(const PropertyAccess& from) const override {
        if (&from.type() != &type())
            throw std::logic_error("PropertyAccess::CopyFrom: the properties differ in type");
        T value{};
        from.GetInto(&value);
        if (!SameValue(value, T(get_()))) set_(value);
    }
    std::unique_ptr<PropertyAccess> Clone() const override {
        return std::make_unique<PropertyImpl>(*this);
    }

private:
    Get get_;
    Set set_;
    PropertyKind kind_;
};
} // namespace detail

template <class Get, class Set>
void Visitor::Property(std::string_view name, Get get, Set set, PropertyKind kind) {
    using T = std::decay_t<std::invoke_result_t<Get&>>;
    static_assert(detail::PropertyValue<T>,
                  "Visitor::Property: the getter must return a plain value (bool, int32_t, "
                  "float, std::string, an enum, Vector2/3/4, Quaternion or Color)");
    static_assert(std::is_invocable_v<Set&, const T&>,
                  "Visitor::Property: the setter must take the getter's value type");
    const detail::PropertyImpl<T, Get, Set> access(std::move(get), std::move(set), kind);
    VisitProperty(name, access);
}

} // namespace engine
