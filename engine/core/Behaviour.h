#pragma once
// Behaviour: a component with an `enabled` flag and the engine's callbacks. Game scripts derive
// from it and override the callbacks they need (as protected members).
//
// ---- The lifecycle, once for the whole engine ----
//
//   Awake        once, when the object is first active in the hierarchy: at scene load (after
//                the whole scene exists, references resolved), at creation, or at the first
//                activation of an object created inactive. Runs whether or not the behaviour is
//                enabled.
//   OnEnable     each time the behaviour becomes enabled while its object is active (right after
//                Awake the first time).
//   Start        once, before the behaviour's first Update, and only once it is enabled. Objects
//                woken during a frame start at the beginning of the next one.
//   Per frame, in this order:
//     FixedUpdate          zero or more fixed steps of Time::fixedDeltaTime (scaled time); after
//                          each: physics, then trigger and collision callbacks, then routines
//                          waiting for WaitForFixedUpdate
//     Update
//     routines waiting for a frame, for time or for a condition resume
//     scheduled calls (Invoke) that are due run
//     LateUpdate
//     end of frame: preference store commit, deferred Destroy, scene switch
//   OnDisable    when the behaviour is disabled or its object deactivated, and before OnDestroy.
//   OnDestroy    when the behaviour or its object is destroyed (only if it had awoken).
//   OnApplicationPause(paused), OnApplicationQuit()   to every awoken behaviour.
//
// What callbacks may do: anything (create, destroy, activate objects, start routines). Destroy
// takes effect at the end of the frame. A callback that throws is logged with object, component
// and callback, and the frame goes on with the next callback.
//
// FixedUpdate, Update and LateUpdate, and the trigger and collision callbacks, cost nothing for
// types that do not override them: the base versions tell the engine to skip the type. Never
// call the base version from an override.
//
// Routines (StartCoroutine) stop when the object is deactivated or destroyed, not when the
// behaviour is disabled. Scheduled calls (Invoke) keep running while the object is inactive and
// are dropped when the behaviour is destroyed. Both run in scaled time unless stated otherwise.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

class Collider;
struct Collision;

class Behaviour : public Component {
public:
    // The enabled flag: reads as a bool, assigning runs OnEnable / OnDisable as needed.
    class EnabledFlag {
    public:
        explicit EnabledFlag(Behaviour* owner) : owner_(owner) {}
        EnabledFlag(const EnabledFlag&) = delete;
        operator bool() const { return value_; }
        EnabledFlag& operator=(bool value);
        EnabledFlag& operator=(const EnabledFlag& other) { return *this = bool(other); }

    private:
        friend class Behaviour;
        Behaviour* owner_;
        bool value_ = true;
    };
    EnabledFlag enabled{this};

    ~Behaviour() override;

    // Enabled, awake and on an object active in the hierarchy.
    bool isActiveAndEnabled() const { return enabledState_; }

    // ---- Routines ----
    Coroutine StartCoroutine(Routine routine);
    Coroutine StartCoroutine(std::string name, Routine routine);
    void StopCoroutine(std::string_view name); // every routine started under that name
    void StopCoroutine(Coroutine routine);
    void StopAllCoroutines();

    // ---- Scheduled calls (scaled time) ----
    // Identified by member function (Invoke(&Door::Close, 2.f)) or by name.
    template <class T> void Invoke(void (T::*method)(), float delay) {
        Schedule(KeyOf(method), Bind(method), delay, -1.f);
    }
    template <class T> void InvokeRepeating(void (T::*method)(), float delay, float rate) {
        Schedule(KeyOf(method), Bind(method), delay, rate);
    }
    template <class T> void CancelInvoke(void (T::*method)()) {
        auto key = KeyOf(method);
        CancelScheduled(&key);
    }
    template <class T> bool IsInvoking(void (T::*method)()) const {
        auto key = KeyOf(method);
        return IsScheduled(&key);
    }
    void Invoke(std::string name, std::function<void()> fn, float delay);
    void InvokeRepeating(std::string name, std::function<void()> fn, float delay, float rate);
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;
    void CancelInvoke() { CancelScheduled(nullptr); }
    bool IsInvoking() const { return IsScheduled(nullptr); }

protected:
    Behaviour() = default;

    // ---- Callbacks (see the lifecycle above) ----
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other);
    virtual void OnTriggerStay(Collider& other);
    virtual void OnTriggerExit(Collider& other);
    virtual void OnCollisionEnter(Collision& collision);
    virtual void OnCollisionStay(Collision& collision);
    virtual void OnCollisionExit(Collision& collision);
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Engine;
    friend class RoutineScheduler;
    friend struct BehaviourAccess;

    using InvokeKey = RoutineScheduler::InvokeKey;
    template <class T> static InvokeKey KeyOf(void (T::*method)()) {
        static_assert(sizeof(method) <= sizeof(InvokeKey::member));
        InvokeKey key;
        std::memcpy(key.member, &method, sizeof(method));
        return key;
    }
    template <class T> std::function<void()> Bind(void (T::*method)()) {
        T* self = dynamic_cast<T*>(this);
        if (!self) throw std::invalid_argument("Invoke: method of another class");
        return [self, method] { (self->*method)(); };
    }
    void Schedule(InvokeKey key, std::function<void()> fn, float delay, float rate);
    void CancelScheduled(const InvokeKey* key);
    bool IsScheduled(const InvokeKey* key) const;

    // Engine bookkeeping.
    bool awakened_ = false;
    bool enabledState_ = false; // OnEnable has run without a matching OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    uint16_t typeSlot_ = 0xFFFF; // frame-loop bucket of this dynamic type
    int32_t listIndex_[3] = {-1, -1, -1};
    uint32_t routineHead_ = 0; // first routine owned (RoutineScheduler)
    uint32_t invokeCount_ = 0;
};

// Engine-internal access to the protected callbacks (physics, UI and other services use it to
// deliver theirs). Each call runs under fault isolation. Each says whether any code ran: false
// for a destroyed behaviour and for a type known to keep the base version, which does nothing.
struct BehaviourAccess {
    // The trigger and collision callbacks, one bit each.
    enum Contact : uint8_t {
        kTriggerEnter = 1,
        kTriggerStay = 2,
        kTriggerExit = 4,
        kCollisionEnter = 8,
        kCollisionStay = 16,
        kCollisionExit = 32,
    };
    // Whether the behaviour's type is known to keep the base version of the callback, so that
    // delivering it would run nothing: a check a service can make before it prepares a call.
    static bool KeepsBaseVersion(const Behaviour& b, Contact callback) {
        const uint32_t t = b.typeNumber();
        return t != 0 && t < kContactTypes &&
               (contactDefaults[t].load(std::memory_order_relaxed) & callback) != 0;
    }

    static bool TriggerEnter(Behaviour& b, Collider& other);
    static bool TriggerStay(Behaviour& b, Collider& other);
    static bool TriggerExit(Behaviour& b, Collider& other);
    static bool CollisionEnter(Behaviour& b, Collision& c);
    static bool CollisionStay(Behaviour& b, Collision& c);
    static bool CollisionExit(Behaviour& b, Collision& c);

private:
    friend class Behaviour;
    // Per type number, the callbacks the type keeps the base version of (set by the base
    // version the first time it runs). Types beyond the table are always called.
    static constexpr uint32_t kContactTypes = 1024;
    static inline std::atomic<uint8_t> contactDefaults[kContactTypes];
    static void NoteBaseVersion(const Behaviour& b, Contact callback) {
        if (const uint32_t t = b.typeNumber(); t != 0 && t < kContactTypes)
            contactDefaults[t].fetch_or(callback, std::memory_order_relaxed);
    }
};

} // namespace engine
