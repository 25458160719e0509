#pragma once
// Persistent calls: the listeners scene files put on Event fields (target object, method,
// constant argument). They are added to the event as persistent listeners, so that
// RemoveAllListeners leaves them, and remembered per (component, field) so that dumps can write
// them back and Instantiate can retarget them onto the copy.
//
// Used by the scene loader and by Instantiate; game code only sees the events.
#include <string>
#include <string_view>
#include <vector>
#include "engine/reflect/Registry.h"
#include "engine/reflect/Visitor.h"

namespace engine {

struct PersistentCall {
    Ref<Object> target; // a GameObject or a component
    std::string method; // registered name (Registry::Add<T>(...).Method(name, ...))
    Argument argument;  // std::monostate when the method takes none or is passed the
                        // event's own argument
    bool passEventArgument = false;
};

// Binds `call` to the event at `event` (described by `type`, a FieldKind::Event), which is the
// field `fieldPath` ("onClick", "steps[2].onDone") of `owner`. Throws std::invalid_argument with
// the reason when the target has no such method or the argument does not fit it.
void AddPersistentCall(Component& owner, std::string_view fieldPath, void* event,
                       const FieldType& type, PersistentCall call,
                       const Registry& registry = Registry::Global());

// The calls bound to that field by AddPersistentCall, or null when the event's persistent
// listeners did not all come from there (e.g. some were added from code).
const std::vector<PersistentCall>* FindPersistentCalls(const Component& owner,
                                                       std::string_view fieldPath,
                                                       const void* event, const FieldType& type);

} // namespace engine
