/*
 * Keeps the slot table behind Ref. Constructing an Object claims a slot and copies its generation;
 * destroying it bumps that generation, so handles holding the old pair stop matching. Freed slots
 * form a linked list through nextFree and are reused before new ones.
 */
#include "engine/core/Object.h"

#include <cstdlib>
#include <memory>
#include <cxxabi.h>

namespace engine {
namespace detail {

ObjectSlot* ObjectTable::chunks_[ObjectTable::kMaxChunks] = {};
uint32_t ObjectTable::chunkCount_ = 0;
uint32_t ObjectTable::freeHead_ = 0;
uint32_t ObjectTable::nextUnused_ = 1; // slot 0 means "no object"

uint32_t ObjectTable::Allocate(Object* object) {
    uint32_t index;
    if (freeHead_ != 0) {
        index = freeHead_;
        freeHead_ = At(index).nextFree;
    } else {
        index = nextUnused_++;
        const uint32_t chunk = index >> kChunkBits;
        if (chunk >= kMaxChunks) throw std::length_error("too many live objects");
        if (chunk >= chunkCount_) {
            chunks_[chunk] = new ObjectSlot[kChunkSize]; // kept for the process lifetime
            chunkCount_ = chunk + 1;
        }
    }
    // The high bits pick the chunk and the low 12 the place in it: index 5000 is chunk 1, place
    // 904.
    ObjectSlot& slot = chunks_[index >> kChunkBits][index & (kChunkSize - 1)];
    slot.object = object;
    slot.nextFree = 0;
    return index;
}

void ObjectTable::Release(uint32_t index) {
    ObjectSlot& slot = chunks_[index >> kChunkBits][index & (kChunkSize - 1)];
    slot.object = nullptr;
    // The generation survives reuse, which is what keeps an old Ref from matching the slot's next
    // object.
    if (++slot.generation == 0) slot.generation = 1; // 0 is the null Ref's generation
    slot.nextFree = freeHead_;
    freeHead_ = index;
}

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns malloc memory, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

void ThrowNullReference(const std::type_info& type) {
    throw NullReferenceError("NullReferenceException: the " + TypeName(type) +
                             " has been destroyed or was never assigned");
}

} // namespace detail

Object::Object() {
    slot_ = detail::ObjectTable::Allocate(this);
    generation_ = detail::ObjectTable::GenerationOf(slot_);
}

// Runs after the derived destructors, so a Ref to the object still resolves while they execute.
Object::~Object() {
    detail::ObjectTable::Release(slot_);
}

std::string Object::TypeName() const {
    return detail::TypeName(typeid(*this));
}

} // namespace engine
