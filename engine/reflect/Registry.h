#pragma once
// Registry: the component types scene files, prefabs and Instantiate know by name, their
// factories, the methods scene-file listeners may call, and the value names of enums.
//
// Types register once, through one explicit function per library, called by the application
// and by tests before anything is loaded (self-registering statics would be dropped by the
// linker):
//
//   void RegisterWorldComponents(engine::Registry& reg) {
//       reg.Add<Door>("Door").Method("Open", &Door::Open).Method("SetSpeed", &Door::SetSpeed);
//       // Methods with more parameters (defaults, overloads) through a lambda:
//       reg.Add<Siren>("Siren").Method("Sound", [](Siren& s, float v) { s.Sound(v, 2); });
//       reg.Enum<EnemyType>({{"Soldier", 0}, {"Dog", 1}, {"Sniper", 2}});
//   }
//   RegisterWorldComponents(engine::Registry::Global());
//
// Registering a type again under the same name is harmless (the entry is replaced); another type
// under a taken name throws std::logic_error. GameObject (method SetActive), Transform and
// Behaviour (method SetEnabled, for every behaviour) are known from the start.
//
// Sections: registering · looking up · entries.
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>
#include "engine/reflect/Visitor.h"

namespace engine {

// A method a scene-file listener may call: no argument, or one int, float, bool, string or
// object argument.
struct MethodEntry {
    std::string name;
    ArgKind arg = ArgKind::None;
    const FieldType* objectArg = nullptr; // for ArgKind::Object: the Ref<T> descriptor of T
    // Calls the method on `target` (an instance of the registering type).
    std::function<void(Object& target, const Argument& argument)> call;
};

struct TypeEntry {
    std::string name;
    const std::type_info* type = nullptr;
    // Null for GameObject, Transform and abstract or non-default-constructible types.
    std::unique_ptr<Component> (*factory)() = nullptr;
    bool (*isInstance)(const Object& o) = nullptr;
    std::vector<MethodEntry> methods;
};

struct EnumEntry {
    std::string name;
    std::vector<std::pair<std::string, int64_t>> values;
    const std::string* NameOf(int64_t value) const;
    const int64_t* ValueOf(std::string_view name) const;
};

class Registry {
public:
    template <class T> class TypeBuilder;

    // The process-wide registry used by scene files, prefabs and Instantiate.
    static Registry& Global();
    Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // ---- Registering ----
    template <class T> TypeBuilder<T> Add(std::string name);
    // Value names of an enum, for scene files and dumps (numbers are read too).
    template <class E>
    void Enum(std::initializer_list<std::pair<const char*, int64_t>> values, std::string name = {});

    // ---- Looking up ----
    const TypeEntry* Find(std::string_view name) const;
    const TypeEntry* Find(const std::type_info& type) const;
    const EnumEntry* FindEnum(const std::type_info& type) const;
    // The method `name` callable on `target`: declared by its own type or a registered base.
    const MethodEntry* FindMethod(const Object& target, std::string_view name) const;
    // Registered name, or the C++ name without namespaces.
    std::string NameOf(const std::type_info& type) const;

private:
    TypeEntry& Insert(TypeEntry entry);
    std::deque<TypeEntry> types_; // entries never move
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Looked up by string_view without making a string: scene files name a type per component.
    std::unordered_map<std::string, TypeEntry*, NameHash, std::equal_to<>> byName_;
    std::unordered_map<std::type_index, TypeEntry*> byType_;
    std::unordered_map<std::type_index, EnumEntry> enums_;
};

// ---- Internals: method binding ----
namespace detail {
template <class D> struct ArgTarget { using type = Object; };
template <class T> struct ArgTarget<T*> { using type = std::remove_cv_t<T>; };
template <class T> struct ArgTarget<Ref<T>> { using type = T; };
template <class A> struct MethodArg {
    using D = std::remove_cvref_t<A>;
    static constexpr ArgKind kind = [] {
        if constexpr (ArgKindOf<D>() != ArgKind::None)
            return ArgKindOf<D>();
        else if constexpr (std::is_pointer_v<D>)
            return ArgKind::Object;
        else if constexpr (IsRef<D>::value)
            return ArgKind::Object;
        else
            return ArgKind::None;
    }();
    static_assert(kind != ArgKind::None, "Registry::Method: the argument must be int, float, "
                                         "bool, a string, an Object pointer or a Ref<T>");
    using Target = typename ArgTarget<D>::type;
    static decltype(auto) From(const Argument& a) {
        if constexpr (kind == ArgKind::Object) {
            const Ref<Object>* r = std::get_if<Ref<Object>>(&a);
            Target* t = r ? dynamic_cast<Target*>(r->get()) : nullptr;
            if constexpr (std::is_pointer_v<D>)
                return t;
            else
                return Ref<Target>(t);
        } else if constexpr (kind == ArgKind::String) {
            return std::get<std::string>(a);
        } else {
            return std::get<D>(a);
        }
    }
};

template <class C> C& CastTarget(Object& o) {
    return dynamic_cast<C&>(o);
}

template <class C, class R> MethodEntry BindMethod(std::string name, R (C::*m)()) {
    return {std::move(name), ArgKind::None, nullptr,
            [m](Object& o, const Argument&) { (CastTarget<C>(o).*m)(); }};
}
template <class C, class R> MethodEntry BindMethod(std::string name, R (C::*m)() const) {
    return {std::move(name), ArgKind::None, nullptr,
            [m](Object& o, const Argument&) { (CastTarget<C>(o).*m)(); }};
}
template <class C, class R, class A> MethodEntry BindMethod(std::string name, R (C::*m)(A)) {
    using P = MethodArg<A>;
    const FieldType* objectArg = nullptr;
    if constexpr (P::kind == ArgKind::Object) objectArg = &FieldTypeOf<Ref<typename P::Target>>();
    return {std::move(name), P::kind, objectArg,
            [m](Object& o, const Argument& a) { (CastTarget<C>(o).*m)(P::From(a)); }};
}
template <class C, class R, class A> MethodEntry BindMethod(std::string name, R (C::*m)(A) const) {
    using P = MethodArg<A>;
    const FieldType* objectArg = nullptr;
    if constexpr (P::kind == ArgKind::Object) objectArg = &FieldTypeOf<Ref<typename P::Target>>();
    return {std::move(name), P::kind, objectArg,
            [m](Object& o, const Argument& a) { (CastTarget<C>(o).*m)(P::From(a)); }};
}

// Callables taking (T&) or (T&, A), told apart by their call operator.
template <class T, class F, class L, class R, class Self>
MethodEntry BindCallable(std::string name, F fn, R (L::*)(Self) const) {
    static_assert(std::is_convertible_v<T&, Self>, "Registry::Method: the callable takes a T&");
    using C = std::remove_cvref_t<Self>;
    return {std::move(name), ArgKind::None, nullptr,
            [fn](Object& o, const Argument&) { fn(CastTarget<C>(o)); }};
}
template <class T, class F, class L, class R, class Self, class A>
MethodEntry BindCallable(std::string name, F fn, R (L::*)(Self, A) const) {
    static_assert(std::is_convertible_v<T&, Self>, "Registry::Method: the callable takes a T&");
    using C = std::remove_cvref_t<Self>;
    using P = MethodArg<A>;
    const FieldType* objectArg = nullptr;
    if constexpr (P::kind == ArgKind::Object) objectArg = &FieldTypeOf<Ref<typename P::Target>>();
    return {std::move(name), P::kind, objectArg,
            [fn](Object& o, const Argument& a) { fn(CastTarget<C>(o), P::From(a)); }};
}
} // namespace detail

template <class T> class Registry::TypeBuilder {
public:
    explicit TypeBuilder(TypeEntry& entry) : entry_(&entry) {}
    // A method of T (or of a base of T) that listeners may call, under `name`: a member
    // function taking no or one argument, or a lambda taking (T&) or (T&, argument).
    template <class M> TypeBuilder& Method(std::string name, M method) {
        if constexpr (std::is_member_function_pointer_v<M>)
            entry_->methods.push_back(detail::BindMethod(std::move(name), method));
        else
            entry_->methods.push_back(
                detail::BindCallable<T>(std::move(name), method, &M::operator()));
        return *this;
    }

private:
    TypeEntry* entry_;
};

template <class T> Registry::TypeBuilder<T> Registry::Add(std::string name) {
    static_assert(std::is_base_of_v<Component, T> || std::is_same_v<T, GameObject>,
                  "Registry::Add: components (and GameObject) only");
    TypeEntry e;
    e.name = std::move(name);
    e.type = &typeid(T);
    e.isInstance = [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
    if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T> &&
                  std::is_default_constructible_v<T>)
        e.factory = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    return TypeBuilder<T>(Insert(std::move(e)));
}

template <class E>
void Registry::Enum(std::initializer_list<std::pair<const char*, int64_t>> values,
                    std::string name) {
    static_assert(std::is_enum_v<E>);
    EnumEntry e;
    e.name = name.empty() ? NameOf(typeid(E)) : std::move(name);
    for (auto& [n, v] : values)
        e.values.emplace_back(n, v);
    enums_[std::type_index(typeid(E))] = std::move(e);
}

} // namespace engine
