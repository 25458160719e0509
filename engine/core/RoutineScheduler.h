#pragma once
// The engine's routine and scheduled-call machinery (engine-internal; game code uses the
// Behaviour methods StartCoroutine / Invoke and friends).
//
// Waiting costs nothing until due: time waits sit in min-heaps keyed by due time, frame waits in a
// list swapped once a frame; only WaitUntil/WaitWhile predicates are checked every frame.
// Stopped routines leave stale heap entries behind that are dropped, by generation, when they
// come up.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/Routine.h"

namespace engine {

class Behaviour;
class Engine;

class RoutineScheduler {
public:
    explicit RoutineScheduler(Engine& engine) : engine_(engine) {}
    ~RoutineScheduler();

    // ---- Routines ----
    Coroutine Start(Behaviour& owner, std::string name, Routine routine);
    void Stop(Coroutine c);
    void StopNamed(Behaviour& owner, std::string_view name);
    void StopAll(Behaviour& owner);
    bool IsRunning(Coroutine c) const;
    size_t liveCount() const { return liveCount_; }

    // Frame phases, called by the engine's frame loop.
    void ResumeAfterFixedStep();
    void ResumeFrameAndTimeWaits();
    void RunDueInvokes();
    void StopEverything(); // engine shutdown

    // ---- Scheduled calls ----
    struct InvokeKey {
        unsigned char member[16] = {};
        std::string name;
        bool operator==(const InvokeKey&) const = default;
    };
    void Invoke(Behaviour& owner, InvokeKey key, std::function<void()> fn, float delay,
                float repeatRate);
    void CancelInvoke(Behaviour& owner, const InvokeKey* key); // nullptr: every call of owner
    bool IsInvoking(const Behaviour& owner, const InvokeKey* key) const;
    void DropInvokes(Behaviour& owner); // the behaviour is being destroyed

    // Internal: used by the awaiters in Routine.h.
    enum WaitKind : int {
        kNone,
        kNextFrame,
        kFixed,
        kSeconds,
        kRealtime,
        kUntil,
        kWhile,
        kRoutine
    };
    bool Suspend(uint32_t slot, std::coroutine_handle<> frame, int kind, double seconds,
                 const std::function<bool()>* predicate, Coroutine target);
    void MarkFinished(uint32_t slot);

private:
    struct Record {
        Routine::Handle top;             // owned outermost frame
        std::coroutine_handle<> current; // innermost suspended frame
        Behaviour* owner = nullptr;
        std::string name;
        uint32_t generation = 1;
        uint32_t ownerPrev = 0, ownerNext = 0; // intrusive list of the owner's routines
        uint32_t nextFree = 0;
        bool live = false, running = false, finished = false, stopRequested = false;
        std::vector<Coroutine> waiters; // routines awaiting this one's end
    };
    struct TimedEntry {
        double due;
        uint64_t seq;
        uint32_t slot, generation;
        int frame; // frame of the wait: never resumed within it
    };
    struct FrameEntry {
        uint32_t slot, generation;
        int frame;
    };
    struct PredicateEntry {
        uint32_t slot, generation;
        const std::function<bool()>* predicate;
        bool negate;
    };
    struct InvokeRecord {
        Behaviour* owner = nullptr;
        InvokeKey key;
        std::function<void()> fn;
        float repeatRate = -1.f;
        uint32_t generation = 1;
        uint32_t nextFree = 0;
        bool live = false;
    };
    struct InvokeEntry {
        double due;
        uint64_t seq;
        uint32_t id, generation;
    };

    void ResetInvoke(InvokeRecord& r);
    uint32_t AllocRecord();
    void FreeRecord(uint32_t slot);
    void Resume(uint32_t slot, uint32_t generation);
    void Finish(uint32_t slot); // destroys the frames, reports errors, wakes waiters
    void LinkOwner(uint32_t slot);
    void UnlinkOwner(uint32_t slot);
    bool Alive(uint32_t slot, uint32_t generation) const;
    void PushTimed(std::vector<TimedEntry>& heap, double due, uint32_t slot);
    void ResumeDue(std::vector<TimedEntry>& heap, double now);
    void ReportError(Behaviour* owner, const std::string& name, std::exception_ptr error);

    Engine& engine_;
    std::vector<Record> records_{1}; // slot 0 is never used
    uint32_t freeHead_ = 0;
    size_t liveCount_ = 0;
    uint64_t seq_ = 0;
    std::vector<TimedEntry> scaledHeap_, realtimeHeap_;
    std::vector<FrameEntry> nextFrame_, nextFrameSwap_;
    std::vector<FrameEntry> fixed_, fixedSwap_;
    std::vector<PredicateEntry> predicates_, predicatesSwap_;

    std::vector<InvokeRecord> invokes_{1};
    uint32_t invokeFreeHead_ = 0;
    std::vector<InvokeEntry> invokeHeap_;
};

} // namespace engine
