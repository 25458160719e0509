/*
 * Runs the frame loop and the life of objects, components and scenes. Step fixes the order within
 * a frame; Reconcile brings one behaviour in line with its enabled flag and its object's state and
 * queues its Start, after which RunPendingStarts puts it into the callback lists. Callbacks may
 * change these structures while they are being walked, so the code walks by index, moves batches
 * out before running them, checks Refs before use and leaves null holes that are closed at the end
 * of the frame.
 */
#include "engine/core/Engine.h"

#include <atomic>
#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// Engines in order of construction, so that the destructor can make the newest survivor current.
std::vector<Engine*>& LiveEngines() {
    static std::vector<Engine*> engines;
    return engines;
}
Engine* g_current = nullptr;

// Makes an engine current for the duration of a frame or of its teardown.
struct CurrentScope {
    // The former engine is put back even when an exception leaves the scope, and scopes may nest,
    // as when a callback inside Step calls SetPaused.
    Engine* saved;
    explicit CurrentScope(Engine* e) : saved(g_current) { g_current = e; }
    ~CurrentScope() { g_current = saved; }
};
} // namespace

// ---- Construction and the current engine ----------------------------------------------------

Engine::Engine(EngineOptions options) : options_(std::move(options)), random_(options_.seed) {
    log_.echo = options_.echoLog || std::getenv("ENGINE_LOG_ECHO") != nullptr;
    active_ = std::make_unique<Scene>("Untitled", -1);
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    routines_ = std::make_unique<RoutineScheduler>(*this);
    LiveEngines().push_back(this);
    g_current = this;
}

Engine::~Engine() {
    {
        // OnDisable and OnDestroy run during the teardown and may ask for Engine::Current(), which
        // has to be this engine. Scenes go before services because UnloadScene still notifies the
        // services.
        CurrentScope scope(this);
        shuttingDown_ = true;
        routines_->StopEverything();
        if (building_) AbandonSceneBuild();
        UnloadScene(*active_);
        UnloadScene(*persistent_);
        routines_->StopEverything(); // anything started by OnDisable / OnDestroy
        active_.reset();
        persistent_.reset();
        // Newest first, so a service can still reach those added before it. The slot is cleared
        // before the service is deleted and so never points at a dead one.
        while (!services_.empty()) {
            serviceSlots_[services_.back().first] = nullptr;
            services_.pop_back();
        }
    }
    auto& live = LiveEngines();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // The scope above has already put back the former current engine; only if that was this one
    // does another take over.
    if (g_current == this) g_current = live.empty() ? nullptr : live.back();
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

Engine* Engine::TryCurrent() {
    return g_current;
}

size_t detail::NextServiceSlot() {
    static std::atomic<size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// Slots come from a counter shared by the whole process, so an engine's first service may have
// slot 5: the table then grows to six entries, null for the rest. services_ owns the service,
// serviceSlots_ only points to it.
void Engine::AddService(size_t slot, std::unique_ptr<EngineService> service) {
    if (slot >= serviceSlots_.size()) serviceSlots_.resize(slot + 1, nullptr);
    serviceSlots_[slot] = service.get();
    services_.emplace_back(slot, std::move(service));
}

// ---- The frame loop -------------------------------------------------------------------------

void Engine::Step() {
    CurrentScope scope(this);
    if (quit_) return;
    TimeState& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = float(options_.frameTime);
    // The cap applies before the scale: a frameTime of 0.5 with a maximum of 0.1 and a timeScale
    // of 2 gives 0.2. The unscaled clocks still advance by the full 0.5.
    const double dt = std::min(options_.frameTime, double(t.maximumDeltaTime)) * t.timeScale;
    t.deltaTime = float(dt);
    t.time += dt;
    t.unscaledTime += options_.frameTime;
    t.realtime += options_.frameTime;

    // Walked by index because a BeginFrame may create another service and so reallocate services_;
    // the new one then gets its call in this same loop.
    for (size_t i = 0; i < services_.size(); ++i)
        Guarded(nullptr, "BeginFrame", [&] { services_[i].second->BeginFrame(); });
    RunPendingStarts();

    t.fixedAccumulator += dt;
    // Time left over carries into the next frame: with steps of 0.02 and a dt of 0.05, the first
    // frame runs two steps and keeps 0.01, the second has 0.06 and runs three. The small tolerance
    // stops rounding from delaying a step that is due.
    while (t.fixedAccumulator + 1e-9 >= t.fixedDeltaTime) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        RunList(kFixed);
        for (size_t i = 0; i < services_.size(); ++i)
            Guarded(nullptr, "FixedStep",
                    [&] { services_[i].second->FixedStep(t.fixedDeltaTime); });
        routines_->ResumeAfterFixedStep();
        t.inFixedStep = false;
    }

    RunList(kUpdate);
    routines_->ResumeFrameAndTimeWaits();
    routines_->RunDueInvokes();
    RunList(kLate);
    for (size_t i = 0; i < services_.size(); ++i)
        Guarded(nullptr, "EndFrame", [&] { services_[i].second->EndFrame(); });

    // Queued objects are deleted only after the frame's callbacks, so pointers to them held during
    // the frame stay good until here.
    ProcessDestroys();
    // An action may queue further actions or destroys, hence the rounds. After 16 of them whatever
    // is left waits for the next frame, so actions that keep queueing themselves cannot hang the
    // loop.
    for (int guard = 0; !endOfFrame_.empty() && guard < 16; ++guard) {
        auto actions = std::move(endOfFrame_);
        endOfFrame_.clear();
        for (auto& a : actions)
            Guarded(nullptr, "end of frame", a);
        ProcessDestroys();
    }
    if (quitRequested_ && !quit_) DoQuit();
    // Compaction moves entries and rewrites their indices, so it has to wait until no list is
    // being walked.
    CompactLists();
    active_->Compact();
    persistent_->Compact();
}

void Engine::RunFrames(int frames) {
    for (int i = 0; i < frames && !quit_; ++i)
        Step();
}

void Engine::RunFor(double seconds) {
    // The limit counts unscaled time, so timeScale does not change the number of frames. In double
    // arithmetic ten steps of 0.1 add up to slightly less than 1; without the tolerance, RunFor(1)
    // would take an eleventh.
    const double end = time_.unscaledTime + seconds - 1e-9;
    while (time_.unscaledTime < end && !quit_)
        Step();
}

bool Engine::RunUntil(const std::function<bool()>& pred, double maxSeconds) {
    const double end = time_.unscaledTime + maxSeconds - 1e-9;
    for (;;) {
        {
            CurrentScope scope(this);
            // Tested before the first step and again after the last one, so a maxSeconds of 0
            // still checks once and a condition met in the final frame counts.
            if (pred()) return true;
        }
        if (time_.unscaledTime >= end || quit_) return false;
        Step();
    }
}

// Walks one callback list type by type, each dynamic type having its own bucket. L is a template
// parameter so that the choice of callback is made at compile time and not once per behaviour.
template <int L> void Engine::RunListOf() {
    static constexpr const char* kNames[] = {"FixedUpdate", "Update", "LateUpdate"};
    auto& buckets = lists_[L];
    auto& runnable = runnable_[L];
    if (runnableDirty_[L]) {
        runnableDirty_[L] = false;
        // Skipped types are dropped only before the walk, since erasing during it would shift the
        // entries under r.
        std::erase_if(runnable, [&](uint16_t slot) { return buckets[slot].skip; });
    }
    // Types met during the walk join its end and are walked too.
    for (size_t r = 0; r < runnable.size(); ++r) {
        const size_t bi = runnable[r];
        if (buckets[bi].skip) continue;
        // The bucket is re-read only when a callback changed some list (listVersion_).
        Behaviour* const* items = buckets[bi].items.data();
        size_t count = buckets[bi].items.size();
        uint64_t version = listVersion_;
        for (size_t i = 0; i < count; ++i) {
            // Behaviours live all over the heap: fetch the next ones while this one runs.
            if (i + 8 < count) __builtin_prefetch(items[i + 8]);
            Behaviour* b = items[i];
            if (!b) continue;
            try {
                if constexpr (L == kUpdate)
                    b->Update();
                else if constexpr (L == kFixed)
                    b->FixedUpdate();
                else
                    b->LateUpdate();
            } catch (...) {
                ReportFault(b, kNames[L]);
            }
            // An append may have moved the array, and MarkNotOverridden empties it. With three
            // behaviours of a type that lacks Update, the first call sets skip and the other two
            // are not made. Reading the count again also lets behaviours added to this bucket run
            // in the same walk. A removal leaves the version alone, because it only writes a null
            // in place.
            if (listVersion_ != version) {
                if (buckets[bi].skip) break;
                items = buckets[bi].items.data();
                count = buckets[bi].items.size();
                version = listVersion_;
            }
        }
    }
}

void Engine::RunList(int list) {
    if (list == kUpdate)
        RunListOf<kUpdate>();
    else if (list == kFixed)
        RunListOf<kFixed>();
    else
        RunListOf<kLate>();
}

// Must be called from inside a catch block: the bare throw raises the current exception again to
// read its text, and with none in flight it would end the program. The component is null for
// faults in services and end-of-frame actions.
void Engine::ReportFault(const Component* c, const char* callback) {
    std::string what;
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        what = "unknown exception";
    }
    std::string line = "Exception in ";
    line += callback;
    if (c) {
        line += " of " + c->TypeName() + " on '" + c->transform().GetPath() + "'";
    }
    line += ": " + what;
    log_.Write(LogType::Error, line);
}

// ---- Callback lists -------------------------------------------------------------------------

uint16_t Engine::TypeSlot(Behaviour& b) {
    // The type is searched for only once per behaviour, then cached in typeSlot_. A slot is the
    // index into typeSlots_ and into the buckets of all three lists, so these have to grow
    // together.
    if (b.typeSlot_ != 0xFFFF) return b.typeSlot_;
    const std::type_index type(typeid(b));
    for (auto& [t, slot] : typeSlots_)
        if (t == type) return b.typeSlot_ = slot;
    const uint16_t slot = uint16_t(typeSlots_.size());
    typeSlots_.emplace_back(type, slot);
    for (int l = 0; l < kListCount; ++l) {
        lists_[l].emplace_back();
        runnable_[l].push_back(slot);
    }
    return b.typeSlot_ = slot;
}

void Engine::AddToLists(Behaviour& b) {
    const uint16_t slot = TypeSlot(b);
    for (int l = 0; l < kListCount; ++l) {
        Bucket& k = lists_[l][slot];
        // A listed behaviour keeps its place, so a repeated call adds no duplicate.
        if (k.skip || b.listIndex_[l] >= 0) continue;
        b.listIndex_[l] = int32_t(k.items.size());
        k.items.push_back(&b);
        ++listVersion_;
    }
}

// Leaves a hole instead of closing the gap: taking B out of [A, B, C] gives [A, null, C], so the
// indices of A and C hold and a walk in progress neither skips nor repeats anyone. CompactLists
// later moves C to 1.
void Engine::RemoveFromLists(Behaviour& b) {
    if (b.typeSlot_ == 0xFFFF) return;
    for (int l = 0; l < kListCount; ++l) {
        if (b.listIndex_[l] < 0) continue;
        Bucket& k = lists_[l][b.typeSlot_];
        k.items[size_t(b.listIndex_[l])] = nullptr;
        b.listIndex_[l] = -1;
        ++k.holes;
        listsDirty_ = true;
    }
}

void Engine::MarkNotOverridden(Behaviour& b, int list) {
    Bucket& k = lists_[list][TypeSlot(b)];
    k.skip = true;
    runnableDirty_[list] = true;
    ++listVersion_;
    // The indices must be reset along with the bucket; otherwise RemoveFromLists would later write
    // into an empty array.
    for (Behaviour* item : k.items)
        if (item) item->listIndex_[list] = -1;
    k.items.clear();
    k.holes = 0;
}

void Engine::CompactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    for (int l = 0; l < kListCount; ++l) {
        for (Bucket& k : lists_[l]) {
            if (!k.holes) continue;
            // Entries slide down in place; w never passes the read position, so no unread entry is
            // overwritten.
            size_t w = 0;
            for (Behaviour* b : k.items) {
                if (!b) continue;
                b->listIndex_[l] = int32_t(w);
                k.items[w++] = b;
            }
            k.items.resize(w);
            k.holes = 0;
        }
    }
}

// ---- Lifecycle ------------------------------------------------------------------------------

void Engine::Reconcile(Behaviour& b) {
    if (b.isDestroyed()) return;
    GameObject& go = b.gameObject();
    if (go.awakePending_) return; // wakes when the build it belongs to is complete
    if (!go.activeInHierarchy()) {
        if (b.enabledState_) {
            // The state changes before the callback runs, here and below, so that a callback which
            // leads back into Reconcile finds it settled and does not trigger the same callback
            // twice.
            b.enabledState_ = false;
            ++structureVersion_;
            RemoveFromLists(b);
            Guarded(&b, "OnDisable", [&] { b.OnDisable(); });
        }
        return;
    }
    if (!b.awakened_) {
        b.awakened_ = true;
        Guarded(&b, "Awake", [&] { b.Awake(); });
        if (b.isDestroyed() || !go.activeInHierarchy()) return;
    }
    // Read after Awake: a behaviour that disables itself there gets no OnEnable.
    const bool want = b.enabled;
    if (want && !b.enabledState_) {
        b.enabledState_ = true;
        ++structureVersion_;
        Guarded(&b, "OnEnable", [&] { b.OnEnable(); });
        // OnEnable may have switched the behaviour off again; the nested Reconcile has then
        // already run OnDisable, and listing it here would be wrong.
        if (!b.enabledState_) return;
        // Start runs once in a lifetime, so a behaviour enabled again later goes straight back
        // into the lists.
        if (b.started_) {
            AddToLists(b);
        } else if (!b.startQueued_) {
            b.startQueued_ = true;
            pendingStarts_.emplace_back(&b);
        }
    } else if (!want && b.enabledState_) {
        b.enabledState_ = false;
        ++structureVersion_;
        RemoveFromLists(b);
        Guarded(&b, "OnDisable", [&] { b.OnDisable(); });
    }
}

void Engine::RunPendingStarts() {
    // Behaviours woken by a Start land in the emptied pendingStarts_ and are started by the next
    // round of this loop, still in the same frame.
    while (!pendingStarts_.empty()) {
        auto batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (auto& ref : batch) {
            Behaviour* b = ref.get();
            if (!b) continue;
            // Cleared before the test below, so that a behaviour disabled while it waited can be
            // queued again when it is next enabled.
            b->startQueued_ = false;
            if (b->started_ || !b->enabledState_) continue;
            b->started_ = true;
            Guarded(b, "Start", [&] { b->Start(); });
            if (b->enabledState_ && !b->isDestroyed()) AddToLists(*b);
        }
    }
}

void Engine::OnObjectCreated(GameObject& go) {
    ++structureVersion_;
    if (awakeSuspended_ > 0) {
        go.awakePending_ = true;
        awakePending_.emplace_back(&go);
    }
}

void Engine::WakeObject(GameObject& go) {
    for (size_t i = 0; i < go.components_.size(); ++i)
        if (Behaviour* b = go.components_[i]->asBehaviour()) Reconcile(*b);
}

void Engine::DeactivateObject(GameObject& go) {
    for (size_t i = 0; i < go.components_.size(); ++i) {
        if (Behaviour* b = go.components_[i]->asBehaviour()) {
            // Routines stop for disabled behaviours too, which Reconcile would pass over because
            // they have no OnDisable due.
            routines_->StopAll(*b);
            Reconcile(*b);
        }
    }
}

void Engine::OnActiveChanged(GameObject& root) {
    ++structureVersion_;
    std::vector<GameObject*> subtree;
    root.CollectSubtree(subtree);
    // All states are settled before any callback runs, so callbacks see a consistent tree. The
    // loop relies on CollectSubtree listing parents first, since each object reads its parent's
    // new state.
    std::vector<GameObject*> woke, slept;
    for (GameObject* go : subtree) {
        Transform* parent = go->transform().parent();
        const bool now = go->activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
        if (now == go->activeInHierarchy_) continue;
        go->activeInHierarchy_ = now;
        (now ? woke : slept).push_back(go);
    }
    for (GameObject* go : slept)
        if (!go->destroyed_) DeactivateObject(*go);
    // Checked again because an earlier callback may have destroyed the object or switched it off.
    for (GameObject* go : woke)
        if (!go->destroyed_ && go->activeInHierarchy_) WakeObject(*go);
}

void Engine::SuspendAwake() {
    ++awakeSuspended_;
}

void Engine::ResumeAwake() {
    // Suspensions nest, and only the last matching call wakes the objects; a call without a
    // suspension does nothing.
    if (awakeSuspended_ == 0 || --awakeSuspended_ > 0) return;
    auto pending = std::move(awakePending_);
    awakePending_.clear();
    // The flags of the whole batch are cleared before anyone wakes, because Reconcile ignores a
    // pending object. Otherwise an Awake that enables a behaviour on a later object would have no
    // effect at that moment.
    for (auto& ref : pending)
        if (GameObject* go = ref.get()) go->awakePending_ = false;
    for (auto& ref : pending)
        if (GameObject* go = ref.get(); go && go->activeInHierarchy_ && !go->destroyed_)
            WakeObject(*go);
}

// ---- Destruction ----------------------------------------------------------------------------

void Engine::QueueDestroy(Object& object, float delay) {
    if (delay > 0.f) {
        // The comparison is reversed to bring the earliest entry to the front of the heap; equal
        // times go in order of request. ProcessDestroys must pop with the same ordering. The delay
        // runs in scaled time.
        delayedDestroys_.push_back({time_.time + delay, ++destroySeq_, Ref<Object>(&object)});
        std::push_heap(delayedDestroys_.begin(), delayedDestroys_.end(), [](auto& a, auto& b) {
            return a.due != b.due ? a.due > b.due : a.seq > b.seq;
        });
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        if (go->destroyQueued_ || go->destroyed_) return;
        go->destroyQueued_ = true;
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (c->destroyQueued_ || c->destroyed_) return;
        c->destroyQueued_ = true;
    }
    pendingDestroys_.emplace_back(&object);
}

void Engine::ProcessDestroys() {
    auto later = [](auto& a, auto& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; };
    while (!delayedDestroys_.empty() && delayedDestroys_.front().due <= time_.time + 1e-6) {
        std::pop_heap(delayedDestroys_.begin(), delayedDestroys_.end(), later);
        Ref<Object> ref = delayedDestroys_.back().object;
        delayedDestroys_.pop_back();
        if (ref) pendingDestroys_.push_back(ref);
    }
    // An OnDestroy may queue more objects, which form the next batch; after 64 batches the rest
    // stays queued for a later call.
    for (int guard = 0; !pendingDestroys_.empty() && guard < 64; ++guard) {
        auto batch = std::move(pendingDestroys_);
        pendingDestroys_.clear();
        for (auto& ref : batch)
            if (Object* o = ref.get()) DestroyNow(*o);
    }
}

void Engine::DestroyNow(Object& object) {
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        DestroyGameObjectTree(*go);
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (dynamic_cast<Transform*>(c)) {
            log_.Write(LogType::Error, "Can't destroy the Transform of '" + c->gameObject().name +
                                           "': destroy the game object instead");
            return;
        }
        DestroyComponentNow(*c);
    }
}

void Engine::DestroyGameObjectTree(GameObject& root) {
    if (root.destroyed_) return;
    ++structureVersion_;
    std::vector<GameObject*> subtree;
    root.CollectSubtree(subtree);
    // The whole tree is marked before any callback, so a nested destroy of one of its objects
    // returns at once. OnDisable then runs across the tree before the first OnDestroy, and nothing
    // is deleted until both are done, so callbacks can still reach their neighbours.
    for (GameObject* go : subtree)
        go->destroyed_ = true;
    for (GameObject* go : subtree) {
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Behaviour* b = go->components_[i]->asBehaviour();
            if (!b) continue;
            routines_->StopAll(*b);
            if (b->enabledState_) {
                b->enabledState_ = false;
                RemoveFromLists(*b);
                Guarded(b, "OnDisable", [&] { b->OnDisable(); });
            }
        }
    }
    for (GameObject* go : subtree) {
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            c->destroyed_ = true;
            Behaviour* b = c->asBehaviour();
            if (!b) continue;
            if (b->awakened_) Guarded(b, "OnDestroy", [&] { b->OnDestroy(); });
            // Stopped a second time because OnDisable or OnDestroy may have started new routines,
            // which must not outlive their owner.
            routines_->StopAll(*b);
            routines_->DropInvokes(*b);
            RemoveFromLists(*b);
        }
    }
    // The root leaves its parent first, as a surviving parent would otherwise keep a pointer to a
    // deleted child. The reverse loop then deletes the latest collected objects first.
    root.transform_->AttachTo(nullptr);
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* go = *it;
        if (Scene* s = go->scene_) {
            std::unique_ptr<GameObject> owned = s->Remove(*go);
            owned.reset();
        }
    }
}

void Engine::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    ++structureVersion_;
    GameObject& go = c.gameObject();
    if (Behaviour* b = c.asBehaviour()) {
        routines_->StopAll(*b);
        if (b->enabledState_) {
            b->enabledState_ = false;
            RemoveFromLists(*b);
            Guarded(b, "OnDisable", [&] { b->OnDisable(); });
        }
        c.destroyed_ = true;
        if (b->awakened_) Guarded(b, "OnDestroy", [&] { b->OnDestroy(); });
        routines_->StopAll(*b);
        routines_->DropInvokes(*b);
        RemoveFromLists(*b);
    }
    c.destroyed_ = true;
    auto& list = go.components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &c) {
            // Taken out of the list before it is deleted, so the object's components never include
            // one that is half destroyed.
            std::unique_ptr<Component> owned = std::move(*it);
            list.erase(it);
            owned.reset();
            break;
        }
    }
}

// ---- Scenes ---------------------------------------------------------------------------------

void Engine::MoveToScene(GameObject& root, Scene& scene) {
    ++structureVersion_;
    std::vector<GameObject*> subtree;
    root.CollectSubtree(subtree);
    for (GameObject* go : subtree) {
        if (go->scene_ == &scene) continue;
        std::unique_ptr<GameObject> owned = go->scene_->Remove(*go);
        scene.Add(std::move(owned));
    }
}

void Engine::UnloadScene(Scene& scene) {
    for (size_t i = 0; i < services_.size(); ++i)
        Guarded(nullptr, "OnSceneUnloading", [&] { services_[i].second->OnSceneUnloading(scene); });
    scene.loaded_ = false;
    for (GameObject* root : scene.GetRootGameObjects())
        DestroyGameObjectTree(*root);
    // Objects created by OnDestroy callbacks of the dying scene go with it.
    for (int guard = 0; scene.count_ > 0 && guard < 8; ++guard)
        for (GameObject* root : scene.GetRootGameObjects())
            DestroyGameObjectTree(*root);
    scene.Compact();
}

Scene& Engine::BeginSceneBuild(std::string name, int buildIndex) {
    if (building_) throw std::logic_error("a scene is already being built");
    building_ = std::make_unique<Scene>(std::move(name), buildIndex);
    creation_ = building_.get();
    // Marks where this build's objects begin: with two already waiting, the build's own start at
    // index 2, and AbandonSceneBuild drops the entries from there on.
    buildPendingStart_ = awakePending_.size();
    SuspendAwake();
    return *building_;
}

void Engine::ActivateBuiltScene() {
    if (!building_) throw std::logic_error("no scene is being built");
    // The new scene is already active while the old one unloads, so the old scene's last callbacks
    // see it as the active scene. Its own objects wake only at the end, when the old ones are
    // gone.
    std::unique_ptr<Scene> old = std::move(active_);
    active_ = std::move(building_);
    ++structureVersion_;
    creation_ = nullptr;
    UnloadScene(*old);
    old.reset();
    time_.levelLoadTime = time_.time;
    ResumeAwake();
}

void Engine::AbandonSceneBuild() {
    if (!building_) return;
    creation_ = nullptr;
    std::unique_ptr<Scene> dropped = std::move(building_);
    // Nothing made during the build has woken: delete it without callbacks, also what the
    // builder already moved elsewhere (DontDestroyOnLoad, parented under an older object).
    // Prefabs the build loaded keep their trees: they live in their own storage, are cached by
    // Resources and serve later loads.
    std::vector<GameObject*> made;
    for (size_t i = std::min(buildPendingStart_, awakePending_.size()); i < awakePending_.size();
         ++i)
        if (GameObject* go = awakePending_[i].get();
            go && (go->scene_ == dropped.get() || go->scene_ == active_.get() ||
                   go->scene_ == persistent_.get()))
            made.push_back(go);
    // Cut before ResumeAwake below, which then wakes only objects that were waiting before the
    // build.
    awakePending_.resize(std::min(buildPendingStart_, awakePending_.size()));
    for (GameObject* go : made)
        go->transform_->AttachTo(nullptr);
    for (GameObject* go : made) {
        // Children still attached at this point were not made by the build, such as an older
        // object moved under a new one; they are detached so that they survive their parent.
        while (!go->transform_->children_.empty())
            go->transform_->children_.back()->AttachTo(nullptr);
        if (go->scene_ && go->scene_ != dropped.get()) go->scene_->Remove(*go).reset();
    }
    dropped.reset();
    active_->Compact();
    persistent_->Compact();
    if (awakeSuspended_ > 0) ResumeAwake();
}

void Engine::AtEndOfFrame(std::function<void()> action) {
    endOfFrame_.push_back(std::move(action));
}

void DontDestroyOnLoad(Object* object) {
    if (!object) return;
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(object)) go = &c->gameObject();
    }
    if (!go) return;
    Engine& e = Engine::Current();
    // The whole tree moves, even when a child or one of its components was passed, since a child
    // cannot stay in another scene than its root.
    GameObject& root = go->transform().root().gameObject();
    if (root.scene() != &e.dontDestroyScene()) e.MoveToScene(root, e.dontDestroyScene());
}

// ---- Pause and quit -------------------------------------------------------------------------

static void ForEachAwakeBehaviour(Engine& e, const std::function<void(Behaviour&)>& fn) {
    // Collects first and calls afterwards, so fn may create or destroy objects without disturbing
    // the walk. Behaviours that have not awoken are included; the callers test awakened_
    // themselves.
    std::vector<Ref<Behaviour>> all;
    auto collect = [&](Scene& s) {
        s.ForEachObject([&](GameObject& go) {
            for (auto& c : go.components())
                if (Behaviour* b = c->asBehaviour(); b && !b->isDestroyed()) all.emplace_back(b);
        });
    };
    collect(e.activeScene());
    collect(e.dontDestroyScene());
    for (auto& ref : all)
        if (Behaviour* b = ref.get()) fn(*b);
}

void Engine::SetPaused(bool paused) {
    CurrentScope scope(this);
    paused_ = paused;
    ForEachAwakeBehaviour(*this, [&](Behaviour& b) {
        if (b.awakened_) Guarded(&b, "OnApplicationPause", [&] { b.OnApplicationPause(paused); });
    });
    for (size_t i = 0; i < services_.size(); ++i)
        Guarded(nullptr, "OnPause", [&] { services_[i].second->OnPause(paused); });
}

void Engine::DoQuit() {
    // Set before the callbacks, so a Step called from one of them returns at once, and the run
    // loops end after this frame. Behaviours hear of the quit before the services do.
    quit_ = true;
    ForEachAwakeBehaviour(*this, [&](Behaviour& b) {
        if (b.awakened_) Guarded(&b, "OnApplicationQuit", [&] { b.OnApplicationQuit(); });
    });
    for (size_t i = 0; i < services_.size(); ++i)
        Guarded(nullptr, "OnQuit", [&] { services_[i].second->OnQuit(); });
}

} // namespace engine
