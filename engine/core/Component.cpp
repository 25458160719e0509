/*
 * Numbers the component types for the process and defines the Component members that need the full
 * GameObject.
 */
#include "engine/core/Component.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>
#include "engine/core/GameObject.h"

namespace engine {

uint32_t detail::ComponentTypeNumber(const std::type_info& type) {
    static std::mutex mutex;
    static std::unordered_map<std::type_index, uint32_t> numbers;
    const std::lock_guard lock(mutex);
    // The size is read before the insertion, so the first type gets 1 and 0 stays free for
    // components not yet attached.
    return numbers.try_emplace(std::type_index(type), uint32_t(numbers.size() + 1)).first->second;
}

Component::~Component() = default;

const std::string& Component::tag() const {
    return gameObject_->tag;
}
bool Component::CompareTag(std::string_view t) const {
    return gameObject_->tag == t;
}
void Component::Reflect(Visitor&) {}

} // namespace engine
