#pragma once
// Object: the root of everything the engine owns (game objects, components, assets), and Ref<T>,
// the weak handle game code keeps instead of raw pointers.
//
// A Ref is a (slot, generation) pair into a process-wide slot table. When an object is deleted
// its slot's generation moves on, so every Ref to it reads as null from then on: after Destroy
// takes effect at the end of the frame, when its scene is unloaded, and when its engine is gone.
// Dereferencing a null Ref throws NullReferenceError, which the engine's fault isolation logs.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace engine {

class Object;

// Thrown when game code reaches through a null or destroyed Ref.
class NullReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0;
};

// Process-wide table of object slots. Chunks never move, so a lookup is two loads.
class ObjectTable {
public:
    static constexpr uint32_t kChunkBits = 12;
    static constexpr uint32_t kChunkSize = 1u << kChunkBits;
    static constexpr uint32_t kMaxChunks = 1u << 12; // room for 16M live objects

    static uint32_t Allocate(Object* object); // returns the slot index (never 0)
    static void Release(uint32_t index);
    static const ObjectSlot& At(uint32_t index) {
        return chunks_[index >> kChunkBits][index & (kChunkSize - 1)];
    }
    static uint32_t GenerationOf(uint32_t index) { return At(index).generation; }

private:
    static ObjectSlot* chunks_[kMaxChunks];
    static uint32_t chunkCount_;
    static uint32_t freeHead_;
    static uint32_t nextUnused_;
};

[[noreturn]] void ThrowNullReference(const std::type_info& type);
std::string TypeName(const std::type_info& type); // demangled, e.g. "engine::Transform"
} // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;

    // Stable for the object's lifetime, unique among live objects.
    uint64_t GetInstanceID() const { return (uint64_t(generation_) << 32) | slot_; }
    // Demangled dynamic type name, used in log lines.
    std::string TypeName() const;

    uint32_t slotIndex() const { return slot_; }
    uint32_t slotGeneration() const { return generation_; }

private:
    uint32_t slot_;
    uint32_t generation_;
};

// Weak, generation-checked handle. Compares equal to nullptr once the object is gone.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Assign(object); }
    Ref(T& object) { Assign(&object); }
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other) {
        Assign(static_cast<T*>(other.get()));
    }

    // The object, or nullptr when there is none (never was, destroyed, engine gone).
    T* get() const {
        static_assert(std::is_base_of_v<Object, T>, "Ref<T> needs T derived from engine::Object");
        if (slot_ == 0) return nullptr;
        const detail::ObjectSlot& s = detail::ObjectTable::At(slot_);
        return s.generation == generation_ ? static_cast<T*>(s.object) : nullptr;
    }
    // Checked access: throws NullReferenceError for a null Ref.
    T* operator->() const {
        T* p = get();
        if (!p) detail::ThrowNullReference(typeid(T));
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }

    // A Ref of another type to the same object, or null when the object is not a U.
    template <class U> Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(get())); }

    void Reset() { slot_ = generation_ = 0; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    // Identity of the handle itself (not of liveness), for hashing.
    uint64_t key() const { return (uint64_t(generation_) << 32) | slot_; }

private:
    void Assign(T* object) {
        if (object) {
            slot_ = object->slotIndex();
            generation_ = object->slotGeneration();
        }
    }
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

} // namespace engine

template <class T> struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& r) const noexcept {
        return std::hash<uint64_t>{}(r.key());
    }
};
