#pragma once
// Engine: owns the scenes, the frame loop, time, randomness, the log and the services (physics,
// preferences, audio, ...). Tests, benchmarks, the autoplay bot and the windowed runner all drive
// one through Step().
//
//   engine::Engine engine;                       // headless, 1/60 s frames, seed 0
//   auto* go = engine::GameObject::Create("Door");
//   go->AddComponent<Door>();
//   engine.RunFor(2.0);                          // 120 frames
//   EXPECT_TRUE(engine.log().Contains("opened"));
//
// The most recently constructed live engine is the current one, which the static APIs (Time,
// Debug, GameObject::Find, PlayerPrefs, ...) use. Objects of a destroyed engine read as null
// through every Ref.
//
// Sections: options · running frames · scenes · services · internals used by the engine layer.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Object;
class RoutineScheduler;
class Scene;

struct EngineOptions {
    double frameTime = 1.0 / 60.0; // unscaled seconds per Step()
    uint32_t seed = 0;             // engine::Random
    std::string prefsPath;         // empty: in-memory preference store
    std::string packageIdentifier = "com.studio.fieldops";
    bool headless = true; // null backends for audio, rendering, video
    bool echoLog = false; // copy log lines to stderr
};

namespace detail {
// Each service type's slot in an engine's table: a small number handed out on first use, the
// same in every engine of the process.
size_t NextServiceSlot();
template <class T> size_t ServiceSlot() {
    static const size_t slot = NextServiceSlot();
    return slot;
}
} // namespace detail

// A subsystem living beside the frame loop. Created on first use by Engine::GetService<T>(), in
// which case T needs a constructor taking Engine&. Hooks run in creation order.
class EngineService {
public:
    virtual ~EngineService() = default;
    virtual void BeginFrame() {}        // before anything else in a frame
    virtual void FixedStep(float dt) {} // after the behaviours' FixedUpdate of each step
    virtual void EndFrame() {}          // after LateUpdate, before deferred destruction
    virtual void OnPause(bool paused) {}
    virtual void OnQuit() {}
    virtual void OnSceneUnloading(Scene& scene) {} // before the scene's objects are destroyed
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The current engine; throws std::logic_error when there is none.
    static Engine& Current();
    static Engine* TryCurrent();

    // ---- Running frames ----
    void Step();
    void RunFrames(int frames);
    void RunFor(double unscaledSeconds);
    // Steps until pred() holds (checked before each frame); false if maxSeconds passed first.
    bool RunUntil(const std::function<bool()>& pred, double maxUnscaledSeconds);
    void SetFrameTime(double unscaledSeconds) { options_.frameTime = unscaledSeconds; }
    // Sends OnApplicationPause to behaviours and services (the preference store commits).
    void SetPaused(bool paused);
    bool quitRequested() const { return quitRequested_; }
    bool hasQuit() const { return quit_; }

    const EngineOptions& options() const { return options_; }
    LogSink& log() { return log_; }
    RandomState& random() { return random_; }

    // ---- Scenes ----
    Scene& activeScene() { return *active_; }
    Scene& dontDestroyScene() { return *persistent_; }
    // Objects created from now on go into `scene` (used while a scene is being built).
    Scene* creationScene() { return creation_ ? creation_ : active_.get(); }
    // Makes a fresh empty scene the target of GameObject::Create until EndSceneBuild.
    Scene& BeginSceneBuild(std::string name, int buildIndex);
    // Replaces the active scene by the built one now: old objects get OnDisable/OnDestroy and are
    // deleted (DontDestroyOnLoad ones stay), then the new scene's objects wake.
    void ActivateBuiltScene();
    void AbandonSceneBuild(); // drops the scene being built, waking nothing
    // Runs `action` at the end of this frame, after deferred destruction (scene switches).
    void AtEndOfFrame(std::function<void()> action);

    // While suspended, new and activated objects do not wake; Resume wakes them in creation
    // order. Scene loading and Instantiate use this so that everything exists before any Awake.
    void SuspendAwake();
    void ResumeAwake();

    // ---- Services ----
    // Both are one table lookup (the static input, audio and render calls come through here many
    // times a frame); the first GetService of a type creates it.
    template <class T> T& GetService() {
        if (auto* s = FindService<T>()) return *s;
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        AddService(detail::ServiceSlot<T>(), std::move(owned));
        return ref;
    }
    template <class T> T* FindService() {
        const size_t slot = detail::ServiceSlot<T>();
        return slot < serviceSlots_.size() ? static_cast<T*>(serviceSlots_[slot]) : nullptr;
    }

    // The object structure's version: bumped whenever what a walk of the scenes finds, or the
    // order it finds it in, may have changed (objects made, destroyed, moved between scenes,
    // activated or deactivated, reparented or reordered among siblings; components added,
    // destroyed, enabled or disabled). Anything gathered by such a walk stays good while this
    // is unchanged.
    uint64_t structureVersion() const { return structureVersion_; }
    void NoteStructureChange() { ++structureVersion_; }
    // Bumped whenever some game object's layer changes: what was sorted by layer stays good
    // while this is unchanged.
    uint64_t layerVersion() const { return layerVersion_; }
    void NoteLayerChange() { ++layerVersion_; }

    // ---- Internals used by the engine layer ----
    RoutineScheduler& routines() { return *routines_; }
    struct TimeState {
        double time = 0, unscaledTime = 0, fixedTime = 0, realtime = 0, levelLoadTime = 0;
        double fixedAccumulator = 0;
        float deltaTime = 0, unscaledDeltaTime = 0;
        float timeScale = 1.f, fixedDeltaTime = 0.02f, maximumDeltaTime = 1.f / 3.f;
        int frameCount = 0;
        bool inFixedStep = false;
    };
    TimeState& time() { return time_; }
    std::vector<std::string>& openedUrls() { return openedUrls_; }

    void Reconcile(Behaviour& b); // brings callbacks in line with enabled/active
    void OnObjectCreated(GameObject& go);
    void OnActiveChanged(GameObject& root); // activeInHierarchy of root's subtree may change
    void MoveToScene(GameObject& root, Scene& scene); // with its whole subtree
    void QueueDestroy(Object& object, float delay);
    void DestroyNow(Object& object);
    // Runs fn under fault isolation: an exception is logged naming the component and callback.
    template <class F> void Guarded(const Component* c, const char* callback, F&& fn) {
        try {
            fn();
        } catch (...) {
            ReportFault(c, callback);
        }
    }
    void ReportFault(const Component* c, const char* callback);
    void RequestQuit() { quitRequested_ = true; }

private:
    friend class Behaviour;
    enum List { kFixed, kUpdate, kLate, kListCount };
    struct Bucket {
        std::vector<Behaviour*> items;
        size_t holes = 0;
        bool skip = false;
    };
    void AddService(size_t slot, std::unique_ptr<EngineService> service);
    void AddToLists(Behaviour& b);
    void RemoveFromLists(Behaviour& b);
    void MarkNotOverridden(Behaviour& b, int list);
    void RunList(int list);
    template <int L> void RunListOf();
    void CompactLists();
    void RunPendingStarts();
    void ProcessDestroys();
    void DestroyGameObjectTree(GameObject& go);
    void DestroyComponentNow(Component& c);
    void UnloadScene(Scene& scene);
    void WakeObject(GameObject& go);
    void DeactivateObject(GameObject& go);
    void DoQuit();
    uint16_t TypeSlot(Behaviour& b);

    EngineOptions options_;
    LogSink log_;
    RandomState random_;
    TimeState time_;
    Engine* previous_ = nullptr;
    std::unique_ptr<Scene> active_, persistent_, building_;
    Scene* creation_ = nullptr;
    std::unique_ptr<RoutineScheduler> routines_;
    std::vector<std::pair<size_t, std::unique_ptr<EngineService>>> services_; // creation order
    std::vector<EngineService*> serviceSlots_; // by ServiceSlot<T>(), null where none

    std::vector<Bucket> lists_[kListCount];
    // Per list, the slots of the buckets not skipped, in slot order: what a frame walks. A
    // bucket newly skipped leaves it at the start of the next walk of its list.
    std::vector<uint16_t> runnable_[kListCount];
    bool runnableDirty_[kListCount] = {};
    std::vector<std::pair<std::type_index, uint16_t>> typeSlots_;
    bool listsDirty_ = false;
    uint64_t listVersion_ = 0; // bumped whenever a list may have moved or been skipped
    uint64_t structureVersion_ = 0;
    uint64_t layerVersion_ = 0;

    std::vector<Ref<Behaviour>> pendingStarts_;
    std::vector<Ref<Object>> pendingDestroys_;
    struct DelayedDestroy {
        double due;
        uint64_t seq;
        Ref<Object> object;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    uint64_t destroySeq_ = 0;
    std::vector<std::function<void()>> endOfFrame_;
    int awakeSuspended_ = 0;
    std::vector<Ref<GameObject>> awakePending_;
    size_t buildPendingStart_ = 0; // first entry of awakePending_ made by the scene build
    std::vector<std::string> openedUrls_;
    bool quitRequested_ = false, quit_ = false, paused_ = false, shuttingDown_ = false;
};

} // namespace engine
