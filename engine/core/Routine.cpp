/*
 * Runs timed coroutines and delayed calls for behaviours. A wait inside a routine calls Suspend,
 * which files the routine's slot and generation in a queue for that kind of wait. The frame phases
 * take due entries out and pass them to Resume, which calls Finish once the routine has ended or
 * was asked to stop. Delayed calls have their own records and heap but share the seq_ counter.
 * Records are recycled through free lists, so a queued entry counts only while its generation
 * matches.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <stdexcept>
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

// ---- Routine and its promise ----------------------------------------------------------------

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// The frame can't be destroyed here because it is still suspending, so the end is only marked. The
// noop handle returns control to Resume, which then calls Finish.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.parent) return p.parent; // a nested routine hands control back to its parent
    if (p.scheduler) p.scheduler->MarkFinished(p.slot);
    return std::noop_coroutine();
}

// Returning false lets the routine go on without suspending. An exception thrown here surfaces at
// the co_await inside the routine.
bool Routine::promise_type::Awaiter::await_suspend(Handle h) {
    if (!promise->scheduler)
        throw std::logic_error("a routine can only wait when started with StartCoroutine");
    return promise->scheduler->Suspend(promise->slot, h, kind, seconds, predicate, target);
}

using P = Routine::promise_type;
using S = RoutineScheduler;
P::Awaiter P::await_transform(NextFrame) {
    return {this, S::kNextFrame};
}
P::Awaiter P::await_transform(WaitForFixedUpdate) {
    return {this, S::kFixed};
}
P::Awaiter P::await_transform(WaitForSeconds w) {
    return {this, S::kSeconds, w.seconds};
}
P::Awaiter P::await_transform(WaitForSecondsRealtime w) {
    return {this, S::kRealtime, w.seconds};
}
// Only a pointer to the condition is kept. A temporary WaitUntil lives in the suspended frame
// until the wait is over, so the pointer may be followed only while the routine is alive.
P::Awaiter P::await_transform(const WaitUntil& w) {
    return {this, S::kUntil, 0, &w.predicate};
}
P::Awaiter P::await_transform(const WaitWhile& w) {
    return {this, S::kWhile, 0, &w.predicate};
}
P::Awaiter P::await_transform(Coroutine c) {
    return {this, S::kRoutine, 0, nullptr, c};
}

// Shares the parent's slot and switches straight into the child. A wait inside the child stores
// the child's frame as current, so the next Resume enters the innermost routine directly.
std::coroutine_handle<> P::NestedAwaiter::await_suspend(Handle h) {
    promise_type& cp = child.handle().promise();
    cp.parent = h;
    cp.scheduler = parent->scheduler;
    cp.slot = parent->slot;
    return child.handle();
}

void P::NestedAwaiter::await_resume() {
    if (!child.valid()) return;
    if (auto error = child.handle().promise().error) std::rethrow_exception(error);
}

bool Coroutine::IsRunning() const {
    Engine* e = Engine::TryCurrent();
    return e && e->routines().IsRunning(*this);
}

// ---- Scheduler: routines --------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

// Index 0 ends the free and owner lists, so the first slot handed out is 1. Growing the table can
// move it, which invalidates Record references held elsewhere.
uint32_t RoutineScheduler::AllocRecord() {
    uint32_t slot;
    if (freeHead_) {
        slot = freeHead_;
        freeHead_ = records_[slot].nextFree;
    } else {
        slot = uint32_t(records_.size());
        records_.emplace_back();
    }
    Record& r = records_[slot];
    r.live = true;
    r.running = r.finished = r.stopRequested = false;
    r.nextFree = 0;
    ++liveCount_;
    return slot;
}

void RoutineScheduler::FreeRecord(uint32_t slot) {
    Record& r = records_[slot];
    r.live = false;
    r.top = {};
    r.current = {};
    r.owner = nullptr;
    r.name.clear();
    r.waiters.clear();
    // A new generation makes outstanding handles and queued entries for this slot stale. Zero is
    // skipped on wrap-around because a default Coroutine carries it.
    if (++r.generation == 0) r.generation = 1;
    r.nextFree = freeHead_;
    freeHead_ = slot;
    --liveCount_;
}

void RoutineScheduler::LinkOwner(uint32_t slot) {
    Record& r = records_[slot];
    Behaviour& owner = *r.owner;
    r.ownerPrev = 0;
    r.ownerNext = owner.routineHead_;
    if (owner.routineHead_) records_[owner.routineHead_].ownerPrev = slot;
    owner.routineHead_ = slot;
}

// Must run before FreeRecord, which clears the owner needed to move the list head.
void RoutineScheduler::UnlinkOwner(uint32_t slot) {
    Record& r = records_[slot];
    if (r.ownerPrev)
        records_[r.ownerPrev].ownerNext = r.ownerNext;
    else if (r.owner)
        r.owner->routineHead_ = r.ownerNext;
    if (r.ownerNext) records_[r.ownerNext].ownerPrev = r.ownerPrev;
    r.ownerPrev = r.ownerNext = 0;
}

bool RoutineScheduler::Alive(uint32_t slot, uint32_t generation) const {
    return slot < records_.size() && records_[slot].live && records_[slot].generation == generation;
}

bool RoutineScheduler::IsRunning(Coroutine c) const {
    return Alive(c.slot(), c.generation());
}

// Takes over the frame and runs it up to its first wait. The returned handle is already stale if
// the routine ended during that run.
Coroutine RoutineScheduler::Start(Behaviour& owner, std::string name, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (owner.isDestroyed() || !owner.gameObject().activeInHierarchy()) {
        h.destroy();
        Debug::LogError("Coroutine couldn't be started because the game object '" +
                        owner.gameObject().name + "' is inactive!");
        return {};
    }
    const uint32_t slot = AllocRecord();
    Record& r = records_[slot];
    r.top = h;
    r.current = h;
    r.owner = &owner;
    r.name = std::move(name);
    h.promise().scheduler = this;
    h.promise().slot = slot;
    LinkOwner(slot);
    // Copied before Resume, since the routine may move the table by starting others, or end and
    // have its slot reused.
    const uint32_t generation = r.generation;
    Resume(slot, generation);
    return Coroutine(slot, generation);
}

void RoutineScheduler::Resume(uint32_t slot, uint32_t generation) {
    if (!Alive(slot, generation) || records_[slot].running) return;
    records_[slot].running = true;
    std::coroutine_handle<> frame = records_[slot].current;
    frame.resume(); // may start routines and so reallocate records_
    Record& r = records_[slot];
    r.running = false;
    if (r.finished || r.stopRequested) Finish(slot);
}

void RoutineScheduler::MarkFinished(uint32_t slot) {
    records_[slot].finished = true;
}

// What is still needed is moved out first, because destroying the frame and resuming waiters can
// run code that starts routines and reuses this slot. Waiters wake after a stop as well as after a
// normal end.
void RoutineScheduler::Finish(uint32_t slot) {
    Record& r = records_[slot];
    Routine::Handle top = r.top;
    std::exception_ptr error = r.finished ? top.promise().error : nullptr;
    Behaviour* owner = r.owner;
    std::string name = std::move(r.name);
    std::vector<Coroutine> waiters = std::move(r.waiters);
    UnlinkOwner(slot);
    FreeRecord(slot);
    top.destroy(); // runs the destructors of the routine's locals (and nested routines)
    if (error) ReportError(owner, name, error);
    for (Coroutine w : waiters)
        Resume(w.slot(), w.generation());
}

void RoutineScheduler::Stop(Coroutine c) {
    if (!Alive(c.slot(), c.generation())) return;
    Record& r = records_[c.slot()];
    // A routine stopped by itself or by code it calls is still executing, so its frame can't be
    // destroyed yet.
    if (r.running) {
        r.stopRequested = true; // ends when it next suspends
        return;
    }
    Finish(c.slot());
}

void RoutineScheduler::StopNamed(Behaviour& owner, std::string_view name) {
    // Collected first, because Stop unlinks records and may resume waiters that change the owner's
    // list during the walk.
    std::vector<Coroutine> victims;
    for (uint32_t s = owner.routineHead_; s; s = records_[s].ownerNext)
        if (records_[s].name == name) victims.emplace_back(s, records_[s].generation);
    for (Coroutine c : victims)
        Stop(c);
}

void RoutineScheduler::StopAll(Behaviour& owner) {
    std::vector<Coroutine> victims;
    for (uint32_t s = owner.routineHead_; s; s = records_[s].ownerNext)
        victims.emplace_back(s, records_[s].generation);
    for (Coroutine c : victims)
        Stop(c);
}

// Destroys the frames without waking waiters or reporting errors. The invoke heap is emptied too,
// so the invoke table can restart at generation 1 without an old entry matching a new call.
void RoutineScheduler::StopEverything() {
    for (uint32_t s = 1; s < records_.size(); ++s) {
        Record& r = records_[s];
        if (!r.live) continue;
        Routine::Handle top = r.top;
        UnlinkOwner(s);
        FreeRecord(s);
        top.destroy();
    }
    scaledHeap_.clear();
    realtimeHeap_.clear();
    nextFrame_.clear();
    fixed_.clear();
    predicates_.clear();
    invokeHeap_.clear();
    for (uint32_t i = 1; i < invokes_.size(); ++i)
        invokes_[i] = InvokeRecord{};
    invokes_.resize(1);
    invokeFreeHead_ = 0;
}

// Standard heaps keep the largest element in front, so comparing by later puts the earliest there.
// Equal times run in scheduling order: at due 2.0, seq 5 comes out before seq 7.
static bool Later(const auto& a, const auto& b) {
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}

void RoutineScheduler::PushTimed(std::vector<TimedEntry>& heap, double due, uint32_t slot) {
    heap.push_back({due, ++seq_, slot, records_[slot].generation, engine_.time().frameCount});
    std::push_heap(heap.begin(), heap.end(), [](auto& a, auto& b) { return Later(a, b); });
}

bool RoutineScheduler::Suspend(uint32_t slot, std::coroutine_handle<> frame, int kind,
                               double seconds, const std::function<bool()>* predicate,
                               Coroutine target) {
    Record& r = records_[slot];
    r.current = frame;
    const auto& t = engine_.time();
    const uint32_t generation = r.generation;
    switch (kind) {
    case kNextFrame:
        nextFrame_.push_back({slot, generation, t.frameCount});
        return true;
    case kFixed:
        fixed_.push_back({slot, generation, t.frameCount});
        return true;
    case kSeconds:
        PushTimed(scaledHeap_, t.time + seconds, slot);
        return true;
    case kRealtime:
        PushTimed(realtimeHeap_, t.realtime + seconds, slot);
        return true;
    case kUntil:
    case kWhile:
        if (!predicate || !*predicate) throw std::invalid_argument("WaitUntil needs a condition");
        predicates_.push_back({slot, generation, predicate, kind == kWhile});
        return true;
    case kRoutine:
        // A target that has ended wakes nobody, and a routine waiting for its own slot would never
        // wake, so both go on at once.
        if (!IsRunning(target) || target.slot() == slot) return false;
        records_[target.slot()].waiters.emplace_back(slot, generation);
        return true;
    default:
        throw std::logic_error("unknown wait");
    }
}

// Resumes due entries, earliest first. A wait begun in this same frame moves to nextFrame_
// instead: a zero-second wait begun in frame 7 is due at once but resumes in frame 8. Without
// that, a routine looping on zero-second waits would never let this loop end.
void RoutineScheduler::ResumeDue(std::vector<TimedEntry>& heap, double now) {
    const int frame = engine_.time().frameCount;
    auto later = [](auto& a, auto& b) { return Later(a, b); };
    while (!heap.empty() && heap.front().due <= now + 1e-6) {
        std::pop_heap(heap.begin(), heap.end(), later);
        TimedEntry e = heap.back();
        heap.pop_back();
        if (!Alive(e.slot, e.generation)) continue;
        if (e.frame >= frame) {
            nextFrame_.push_back({e.slot, e.generation, e.frame}); // never within the same frame
            continue;
        }
        Resume(e.slot, e.generation);
    }
}

void RoutineScheduler::ResumeAfterFixedStep() {
    if (fixed_.empty()) return;
    fixedSwap_.clear();
    // New waits land in fixed_, not in the list being walked, so a routine looping on
    // WaitForFixedUpdate advances once per call.
    std::swap(fixed_, fixedSwap_);
    for (const FrameEntry& e : fixedSwap_)
        Resume(e.slot, e.generation);
}

// Conditions come last, so a routine woken here by a frame or time wait that then waits for a
// condition has it checked in the same call. One woken by a condition waits until the next frame.
void RoutineScheduler::ResumeFrameAndTimeWaits() {
    const auto& t = engine_.time();
    const int frame = t.frameCount;
    if (!nextFrame_.empty()) {
        nextFrameSwap_.clear();
        std::swap(nextFrame_, nextFrameSwap_);
        for (const FrameEntry& e : nextFrameSwap_) {
            if (e.frame >= frame)
                nextFrame_.push_back(e);
            else
                Resume(e.slot, e.generation);
        }
    }
    ResumeDue(scaledHeap_, t.time);
    ResumeDue(realtimeHeap_, t.realtime);
    if (!predicates_.empty()) {
        predicatesSwap_.clear();
        std::swap(predicates_, predicatesSwap_);
        for (const PredicateEntry& e : predicatesSwap_) {
            // Must precede the predicate call, because the pointer may lead into a frame that was
            // destroyed when the routine stopped.
            if (!Alive(e.slot, e.generation)) continue;
            bool done = false;
            try {
                // negate is set for WaitWhile: a predicate returning false gives false != true, so
                // that wait is over, while WaitUntil keeps waiting.
                done = (*e.predicate)() != e.negate;
            } catch (...) {
                Record& r = records_[e.slot];
                ReportError(r.owner, r.name, std::current_exception());
                Stop(Coroutine(e.slot, e.generation));
                continue;
            }
            if (done)
                Resume(e.slot, e.generation);
            else
                predicates_.push_back(e);
        }
    }
}

void RoutineScheduler::ReportError(Behaviour* owner, const std::string& name,
                                   std::exception_ptr error) {
    std::string callback = name.empty() ? "routine" : "routine '" + name + "'";
    try {
        std::rethrow_exception(error);
    } catch (...) {
        engine_.ReportFault(owner, callback.c_str());
    }
}

// ---- Scheduler: scheduled calls -------------------------------------------------------------

void RoutineScheduler::ResetInvoke(InvokeRecord& r) {
    // The id comes from the record's address, so r must be an element of invokes_. Callers lower
    // the owner's invokeCount_ themselves.
    const uint32_t id = uint32_t(&r - invokes_.data());
    r.owner = nullptr;
    r.key = InvokeKey{};
    r.fn = nullptr;
    r.live = false;
    if (++r.generation == 0) r.generation = 1;
    r.nextFree = invokeFreeHead_;
    invokeFreeHead_ = id;
}

// A positive repeatRate makes the call recur; other values run it once. Equal keys are not merged,
// so one call can be pending several times.
void RoutineScheduler::Invoke(Behaviour& owner, InvokeKey key, std::function<void()> fn,
                              float delay, float repeatRate) {
    uint32_t id;
    if (invokeFreeHead_) {
        id = invokeFreeHead_;
        invokeFreeHead_ = invokes_[id].nextFree;
    } else {
        id = uint32_t(invokes_.size());
        invokes_.emplace_back();
    }
    InvokeRecord& r = invokes_[id];
    r.owner = &owner;
    r.key = std::move(key);
    r.fn = std::move(fn);
    r.repeatRate = repeatRate;
    r.live = true;
    ++owner.invokeCount_;
    const double due = engine_.time().time + std::max(0.0, double(delay));
    invokeHeap_.push_back({due, ++seq_, id, r.generation});
    std::push_heap(invokeHeap_.begin(), invokeHeap_.end(),
                   [](auto& a, auto& b) { return Later(a, b); });
}

// Runs each due call at most once per frame. Repeats build on the previous due time, not on now:
// with due 1.0 and rate 0.5, a frame at 2.2 runs the call once and defers its 1.5 entry, which the
// next frame runs.
void RoutineScheduler::RunDueInvokes() {
    const double now = engine_.time().time;
    const uint64_t phaseStart = seq_; // calls scheduled while running wait for the next frame
    auto later = [](auto& a, auto& b) { return Later(a, b); };
    std::vector<InvokeEntry> deferred;
    while (!invokeHeap_.empty() && invokeHeap_.front().due <= now + 1e-6) {
        std::pop_heap(invokeHeap_.begin(), invokeHeap_.end(), later);
        InvokeEntry e = invokeHeap_.back();
        invokeHeap_.pop_back();
        if (e.id >= invokes_.size()) continue;
        InvokeRecord& r = invokes_[e.id];
        if (!r.live || r.generation != e.generation) continue;
        // The re-queued entry of a repeating call also has a newer seq. Pushing it straight back
        // instead of deferring it would make this loop pop it forever.
        if (e.seq > phaseStart) {
            deferred.push_back(e);
            continue;
        }
        Behaviour* owner = r.owner;
        std::function<void()> fn;
        if (r.repeatRate > 0.f) {
            // Copied and queued again before the call, since fn may cancel its own repetition or
            // schedule calls that move the table.
            fn = r.fn;
            invokeHeap_.push_back({e.due + r.repeatRate, ++seq_, e.id, e.generation});
            std::push_heap(invokeHeap_.begin(), invokeHeap_.end(), later);
        } else {
            fn = std::move(r.fn);
            ResetInvoke(r);
            --owner->invokeCount_;
        }
        engine_.Guarded(owner, "Invoke", fn);
    }
    for (auto& e : deferred) {
        invokeHeap_.push_back(e);
        std::push_heap(invokeHeap_.begin(), invokeHeap_.end(), later);
    }
}

// Only the records are released; their heap entries stay until due and are then dropped by
// generation.
void RoutineScheduler::CancelInvoke(Behaviour& owner, const InvokeKey* key) {
    if (owner.invokeCount_ == 0) return;
    for (uint32_t id = 1; id < invokes_.size(); ++id) {
        InvokeRecord& r = invokes_[id];
        if (!r.live || r.owner != &owner || (key && !(r.key == *key))) continue;
        ResetInvoke(r);
        --owner.invokeCount_;
    }
}

bool RoutineScheduler::IsInvoking(const Behaviour& owner, const InvokeKey* key) const {
    if (owner.invokeCount_ == 0) return false;
    for (uint32_t id = 1; id < invokes_.size(); ++id) {
        const InvokeRecord& r = invokes_[id];
        if (r.live && r.owner == &owner && (!key || r.key == *key)) return true;
    }
    return false;
}

void RoutineScheduler::DropInvokes(Behaviour& owner) {
    CancelInvoke(owner, nullptr);
}

} // namespace engine
