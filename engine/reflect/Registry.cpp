/*
 * Stores the registered types, their methods and enum names, and answers lookups by name or by C++
 * type. Insert keeps the name and type indexes pointing into one deque of entries, whose addresses
 * stay stable as it grows.
 */
#include "engine/reflect/Registry.h"

#include <stdexcept>
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace engine {

const std::string* EnumEntry::NameOf(int64_t value) const {
    // When several names share a value, the first listed wins. The pointer refers into this entry.
    for (auto& [n, v] : values)
        if (v == value) return &n;
    return nullptr;
}

const int64_t* EnumEntry::ValueOf(std::string_view name) const {
    for (auto& [n, v] : values)
        if (n == name) return &v;
    return nullptr;
}

Registry& Registry::Global() {
    static Registry registry;
    return registry;
}

Registry::Registry() {
    Add<GameObject>("GameObject").Method("SetActive", &GameObject::SetActive);
    Add<Transform>("Transform");
    // Every behaviour (a Canvas, a Camera, a game script) can be switched from a listener.
    Add<Behaviour>("Behaviour").Method("SetEnabled", [](Behaviour& b, bool on) { b.enabled = on; });
}

TypeEntry& Registry::Insert(TypeEntry entry) {
    // The same type under the same name is overwritten in place: pointers to the TypeEntry stay
    // valid, but pointers to its old methods do not.
    if (auto it = byName_.find(entry.name); it != byName_.end()) {
        if (*it->second->type != *entry.type)
            throw std::logic_error("Registry: the name '" + entry.name + "' is taken by " +
                                   detail::TypeName(*it->second->type));
        *it->second = std::move(entry);
        return *it->second;
    }
    if (auto it = byType_.find(std::type_index(*entry.type)); it != byType_.end())
        byName_.erase(it->second->name); // registered again under a new name
    TypeEntry& stored = types_.emplace_back(std::move(entry));
    byName_[stored.name] = &stored;
    byType_[std::type_index(*stored.type)] = &stored;
    return stored;
}

const TypeEntry* Registry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeEntry* Registry::Find(const std::type_info& type) const {
    auto it = byType_.find(std::type_index(type));
    return it == byType_.end() ? nullptr : it->second;
}

const EnumEntry* Registry::FindEnum(const std::type_info& type) const {
    auto it = enums_.find(std::type_index(type));
    return it == enums_.end() ? nullptr : &it->second;
}

const MethodEntry* Registry::FindMethod(const Object& target, std::string_view name) const {
    // The target's own type first, then any registered base it is an instance of.
    if (const TypeEntry* own = Find(typeid(target)))
        for (const MethodEntry& m : own->methods)
            if (m.name == name) return &m;
    // Bases are tried in registration order, not by closeness to the target. A Door without its
    // own "SetEnabled" gets the one from Behaviour, and where two bases share a method name, the
    // one registered first wins.
    for (const TypeEntry& t : types_) {
        if (!t.isInstance(target)) continue;
        for (const MethodEntry& m : t.methods)
            if (m.name == name) return &m;
    }
    return nullptr;
}

std::string Registry::NameOf(const std::type_info& type) const {
    if (const TypeEntry* e = Find(type)) return e->name;
    if (auto it = enums_.find(std::type_index(type)); it != enums_.end()) return it->second.name;
    // Unregistered: the C++ name without its namespaces ("Badge", "Team").
    std::string n = detail::TypeName(type);
    // Only plain names are cut at the last "::", so "game::Door" gives "Door". In a template name
    // that could fall inside the arguments: "engine::Ref<game::Door>" would become "Door>". There
    // only a leading "engine::", eight characters, is removed, leaving "Ref<game::Door>".
    if (n.find('<') == std::string::npos) {
        if (size_t colons = n.rfind("::"); colons != std::string::npos) n.erase(0, colons + 2);
    } else if (n.rfind("engine::", 0) == 0) {
        n.erase(0, 8);
    }
    return n;
}

} // namespace engine
