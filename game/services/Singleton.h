#pragma once
// Singleton<T>: base of components the game wants exactly once, reachable from anywhere, kept
// across scene loads and made on demand when no scene holds one. T derives from Singleton<T>:
//
//   class Radio : public Singleton<Radio> { ... };
//   Radio* radio = Radio::Instance();   // the scene's Radio, or a new object "Radio"
//
// The first T to wake registers itself and is kept across scene loads; a T waking while
// another is registered (its scene loaded again) destroys its whole object. Once the
// application quits, Instance() answers null for the rest of the run (with a log line):
// check HasInstance() in code that may run while quitting.
//
// A T that overrides Awake or OnApplicationQuit calls Singleton<T>::Awake() /
// Singleton<T>::OnApplicationQuit() from its override.
#include <string>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

template <class T> class Singleton : public engine::Behaviour {
public:
    // ---- Per-type state ----
    // The registered instance; reads null once its object is destroyed (or its engine gone).
    static inline engine::Ref<T> instance;
    // Set when the application quits.
    static inline bool applicationIsQuitting = false;

    // ---- Access ----
    // The registered T; else the first active T in the loaded scenes; else a new object named
    // after T with a T added. Null (and a log line) once the application is quitting.
    static T* Instance();
    // Whether a T is registered; neither creates one.
    static bool HasInstance() { return !IsDestroyed(); }
    static bool IsDestroyed() { return instance.get() == nullptr; }

protected:
    Singleton() = default;

    // Creation step: registers this T, or destroys its object when another is registered.
    void Awake() override;
    // Quit step: unregisters and refuses every later Instance().
    void OnApplicationQuit() override;

private:
    static std::string FullTypeName() { return engine::detail::TypeName(typeid(T)); }
    static std::string ShortTypeName();
};

// ---- Definitions ----

template <class T> T* Singleton<T>::Instance() {
    if (applicationIsQuitting) {
        engine::Debug::Log(FullTypeName() +
                           " [Qor.Singleton] is already destroyed. Returning null. Please check "
                           "HasInstance first before accessing instance in destructor.");
        return nullptr;
    }
    if (!instance) instance = engine::FindObjectOfType<T>();
    if (!instance) {
        engine::GameObject* go = engine::GameObject::Create(ShortTypeName());
        T* created = go->AddComponent<T>(); // wakes at once and registers itself
        instance = created;
    }
    return instance.get();
}

template <class T> void Singleton<T>::Awake() {
    T* self = static_cast<T*>(this);
    if (instance && instance.get() != self) {
        engine::Destroy(&gameObject()); // the first one stays, the newcomer goes
        return;
    }
    instance = self;
    engine::DontDestroyOnLoad(&gameObject());
}

template <class T> void Singleton<T>::OnApplicationQuit() {
    instance.Reset();
    applicationIsQuitting = true;
    engine::Debug::Log(FullTypeName() +
                       " [Qor.Singleton] instance destroyed with the OnApplicationQuit event");
}

template <class T> std::string Singleton<T>::ShortTypeName() {
    std::string name = FullTypeName();
    // Strip the namespaces, but not inside template arguments.
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<')
            ++depth;
        else if (name[i] == '>')
            --depth;
        else if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':')
            start = i + 2;
    }
    return name.substr(start);
}
