/*
 * Binds scene-file listeners to Event fields and keeps a record of each binding per engine.
 * AddPersistentCall checks the target, method and argument before it changes anything, so a
 * rejected call leaves both the event and the table untouched. It then adds a listener to the
 * event and files the call under the owner's Ref key and the field path. FindPersistentCalls reads
 * that record back, and trusts it only while its length equals the event's own persistent listener
 * count.
 */
#include "engine/reflect/PersistentCall.h"

#include <charconv>
#include <map>
#include <stdexcept>
#include <utility>
#include "engine/core/Engine.h"

namespace engine {

namespace {
// The calls bound per (component, field) in one engine. Entries of destroyed components are
// never matched again (a Ref key carries the slot generation) and are pruned as the table grows.
class PersistentCallTable : public EngineService {
public:
    explicit PersistentCallTable(Engine&) {}
    using Key = std::pair<uint64_t, std::string>;
    // The owner is held as a Ref beside the key, so pruning can tell that the component is gone.
    // Calls stay in binding order.
    struct Entry {
        Ref<Component> owner;
        std::vector<PersistentCall> calls;
    };
    std::map<Key, Entry> entries;
    size_t pruneAt = 256;

    // Drops entries whose owner is gone, then sets the next threshold to twice the survivors, so
    // the full scan stays rare. With 300 left the next prune comes at 600 entries; with 100 left,
    // at 256.
    void Prune() {
        std::erase_if(entries, [](const auto& kv) { return !kv.second.owner; });
        pruneAt = std::max<size_t>(256, entries.size() * 2);
    }
};

const char* KindName(ArgKind k) {
    switch (k) {
    case ArgKind::None:
        return "no";
    case ArgKind::Int:
        return "an int";
    case ArgKind::Float:
        return "a float";
    case ArgKind::Bool:
        return "a bool";
    case ArgKind::String:
        return "a string";
    case ArgKind::Object:
        return "an object";
    }
    return "?";
}

// Depends on the order of alternatives in the Argument variant, as ArgumentText does: a reordering
// there must be repeated in both switches. Index 0, the empty argument, falls to None.
ArgKind KindOf(const Argument& a) {
    switch (a.index()) {
    case 1:
        return ArgKind::Int;
    case 2:
        return ArgKind::Float;
    case 3:
        return ArgKind::Bool;
    case 4:
        return ArgKind::String;
    case 5:
        return ArgKind::Object;
    default:
        return ArgKind::None;
    }
}

// A component that is not attached yields null, because gameObject() is called only after
// hasGameObject().
GameObject* ObjectOf(Object* o) {
    if (auto* go = dynamic_cast<GameObject*>(o)) return go;
    if (auto* c = dynamic_cast<Component*>(o); c && c->hasGameObject()) return &c->gameObject();
    return nullptr;
}

std::string ArgumentText(const Argument& a) {
    switch (a.index()) {
    case 1:
        return std::to_string(std::get<int32_t>(a));
    case 2: {
        char buf[32];
        // Gives the shortest text that reads back to the same float: 0.1f becomes "0.1", where
        // std::to_string would give "0.100000".
        auto r = std::to_chars(buf, buf + sizeof buf, std::get<float>(a));
        return std::string(buf, r.ptr);
    }
    case 3:
        return std::get<bool>(a) ? "true" : "false";
    case 4:
        return std::get<std::string>(a);
    case 5: {
        GameObject* go = ObjectOf(std::get<Ref<Object>>(a).get());
        return go ? go->transform().GetPath() : std::string();
    }
    default:
        return {};
    }
}
} // namespace

void AddPersistentCall(Component& owner, std::string_view fieldPath, void* event,
                       const FieldType& type, PersistentCall call, const Registry& registry) {
    if (type.kind != FieldKind::Event) throw std::invalid_argument("the field is not an event");
    Object* target = call.target.get();
    if (!target) throw std::invalid_argument("the listener has no target");
    const MethodEntry* method = registry.FindMethod(*target, call.method);
    if (!method)
        throw std::invalid_argument(registry.NameOf(typeid(*target)) + " has no method '" +
                                    call.method + "' (register it with Method)");
    ArgKind given = KindOf(call.argument);
    // A whole number given for a float method is widened, so 2 becomes 2.0f. No other kinds are
    // converted.
    if (given == ArgKind::Int && method->arg == ArgKind::Float) {
        call.argument = float(std::get<int32_t>(call.argument));
        given = ArgKind::Float;
    }
    if (method->arg == ArgKind::None) {
        if (given != ArgKind::None)
            throw std::invalid_argument("method '" + call.method + "' takes no argument");
        call.passEventArgument = false;
    } else if (given == ArgKind::None) {
        // Without a constant, the event's own argument must have exactly the method's kind. The
        // widening above does not apply here: an int event cannot feed a float method.
        if (type.eventArg != method->arg)
            throw std::invalid_argument("method '" + call.method + "' needs " +
                                        KindName(method->arg) + " argument");
        call.passEventArgument = true;
    } else {
        if (given != method->arg)
            throw std::invalid_argument("method '" + call.method + "' takes " +
                                        KindName(method->arg) + " argument, not " +
                                        KindName(given) + " one");
        if (given == ArgKind::Object) {
            Object* o = std::get<Ref<Object>>(call.argument).get();
            // A null object is accepted as a constant for any object method; only a live one has
            // its type checked.
            if (o && !method->objectArg->accepts(o))
                throw std::invalid_argument("method '" + call.method + "' takes a " +
                                            registry.NameOf(*method->objectArg->type) + ", not a " +
                                            registry.NameOf(typeid(*o)));
        }
        call.passEventArgument = false;
    }

    ListenerInfo info;
    if (GameObject* go = ObjectOf(target)) info.target = go->transform().GetPath();
    info.method = call.method;
    info.argument = ArgumentText(call.argument);
    type.addPersistent(
        event,
        [target = call.target, fn = method->call, arg = call.argument,
         pass = call.passEventArgument](const Argument* passed) {
            Object* o = target.get();
            if (!o) return;
            fn(*o, pass && passed ? *passed : arg);
        },
        std::move(info));

    auto& table = Engine::Current().GetService<PersistentCallTable>();
    auto& entry = table.entries[{Ref<Component>(&owner).key(), std::string(fieldPath)}];
    // Starts a fresh list when the entry is new or does not belong to this owner, so old calls are
    // never mixed with new ones.
    if (entry.owner.get() != &owner) entry = {Ref<Component>(&owner), {}};
    entry.calls.push_back(std::move(call));
    if (table.entries.size() >= table.pruneAt) table.Prune();
}

const std::vector<PersistentCall>* FindPersistentCalls(const Component& owner,
                                                       std::string_view fieldPath,
                                                       const void* event, const FieldType& type) {
    auto* table = Engine::Current().FindService<PersistentCallTable>();
    if (!table) return nullptr;
    Ref<Component> ref(const_cast<Component*>(&owner));
    auto it = table->entries.find({ref.key(), std::string(fieldPath)});
    if (it == table->entries.end() || it->second.owner.get() != &owner) return nullptr;
    // With two recorded calls and three persistent listeners on the event, the record is
    // incomplete and null is returned rather than a partial list.
    if (it->second.calls.size() != type.persistentCount(event)) return nullptr;
    return &it->second.calls;
}

} // namespace engine
