#pragma once
// Event<Args...>: a list of listeners invoked in order (persistent ones first).
//
// Run-time listeners are added from code: a callable, or an (object, member function) pair that
// compares equal to another pair naming the same operation of the same object, so that
//   onDone.AddListener(this, &Door::Open);  ...  onDone.RemoveListener(this, &Door::Open);
// works. Persistent listeners come from scene files (target, method, constant argument) and are
// untouched by RemoveAllListeners. A listener whose target object has been destroyed is skipped.
// Listeners may add or remove listeners while the event runs: removals take effect at once,
// additions from the next Invoke on.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>
#include "engine/core/Object.h"

namespace engine {

template <class... Args> class Event {
public:
    using Callback = std::function<void(Args...)>;
    using ListenerId = uint64_t;

    // ---- Run-time listeners ----
    ListenerId AddListener(Callback fn) { return Add(std::move(fn), nullptr, nullptr, 0, false); }

    template <class T, class M> ListenerId AddListener(T* object, M T::*member) {
        static_assert(std::is_member_function_pointer_v<M T::*>);
        unsigned char key[sizeof(M T::*)];
        std::memcpy(key, &member, sizeof key);
        Callback fn;
        if constexpr (std::is_base_of_v<Object, T>) {
            Ref<T> ref(object);
            fn = [ref, member](Args... args) {
                if (T* o = ref.get()) (o->*member)(args...);
            };
        } else {
            fn = [object, member](Args... args) { (object->*member)(args...); };
        }
        return Add(std::move(fn), object, key, sizeof key, false);
    }

    // Removes every run-time listener naming this operation of this object.
    template <class T, class M> void RemoveListener(T* object, M T::*member) {
        unsigned char key[sizeof(M T::*)];
        std::memcpy(key, &member, sizeof key);
        for (auto& l : listeners_)
            if (!l.persistent && l.object == object && l.keySize == sizeof key &&
                std::memcmp(l.key, key, sizeof key) == 0)
                Drop(l);
        MaybeCompact();
    }
    void RemoveListener(ListenerId id) {
        for (auto& l : listeners_)
            if (l.id == id && !l.persistent) Drop(l);
        MaybeCompact();
    }
    // Removes run-time listeners only; persistent ones stay.
    void RemoveAllListeners() {
        for (auto& l : listeners_)
            if (!l.persistent) Drop(l);
        MaybeCompact();
    }

    // ---- Persistent listeners (scene files) ----
    struct PersistentInfo {
        std::string targetPath, method, argument;
    };
    ListenerId AddPersistentListener(Callback fn, PersistentInfo info = {}) {
        ListenerId id = Add(std::move(fn), nullptr, nullptr, 0, true);
        persistentInfo_.push_back(std::move(info));
        return id;
    }
    const std::vector<PersistentInfo>& persistentListeners() const { return persistentInfo_; }
    size_t GetPersistentEventCount() const { return persistentInfo_.size(); }

    size_t listenerCount() const {
        size_t n = 0;
        for (auto& l : listeners_)
            n += l.fn ? 1 : 0;
        return n;
    }

    // Runs persistent listeners, then run-time ones, in the order they were added.
    void Invoke(Args... args) {
        ++depth_;
        struct Guard {
            Event* e;
            ~Guard() {
                if (--e->depth_ == 0 && e->holes_) e->Compact();
            }
        } guard{this};
        for (int pass = 0; pass < 2; ++pass) {
            const size_t n = listeners_.size();
            for (size_t i = 0; i < n; ++i) {
                Listener& l = listeners_[i];
                if (l.persistent != (pass == 0) || !l.fn) continue;
                Callback fn = l.fn; // the listener may remove itself while running
                fn(args...);
            }
        }
    }

private:
    struct Listener {
        Callback fn;
        const void* object;
        unsigned char key[16];
        size_t keySize;
        ListenerId id;
        bool persistent;
    };
    ListenerId Add(Callback fn, const void* object, const unsigned char* key, size_t keySize,
                   bool persistent) {
        Listener l{std::move(fn), object, {}, keySize, ++nextId_, persistent};
        static_assert(sizeof(void(Object::*)()) <= sizeof(l.key));
        if (keySize) std::memcpy(l.key, key, keySize);
        listeners_.push_back(std::move(l));
        return nextId_;
    }
    void Drop(Listener& l) {
        if (!l.fn) return;
        l.fn = nullptr;
        ++holes_;
    }
    void MaybeCompact() {
        if (depth_ == 0 && holes_) Compact();
    }
    void Compact() {
        std::erase_if(listeners_, [](const Listener& l) { return !l.fn; });
        holes_ = 0;
    }

    std::vector<Listener> listeners_;
    std::vector<PersistentInfo> persistentInfo_;
    ListenerId nextId_ = 0;
    int depth_ = 0;
    size_t holes_ = 0;
};

} // namespace engine
