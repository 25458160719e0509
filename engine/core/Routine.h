#pragma once
// Routines: timed sequences written as C++20 coroutines returning engine::Routine.
//
//   engine::Routine Door::Open() {
//       anim->Play("Open");
//       co_await engine::WaitForSeconds{1.5f};   // scaled game time
//       collider->enabled = false;
//   }
//   ...
//   StartCoroutine("Open", Open());              // runs at once up to its first wait
//
// Waits: NextFrame{} (resumes next frame, after Update), WaitForSeconds{s} (scaled time),
// WaitForSecondsRealtime{s} (unscaled), WaitForFixedUpdate{} (after the next physics step),
// WaitUntil{pred} / WaitWhile{pred} (checked once a frame, after Update), another Routine
// (co_await Child(): runs as part of this one and stops with it), or a Coroutine handle returned by
// StartCoroutine (resumes when that routine ends). Waiting for time costs nothing until it is due.
//
// Routines stop when their owner's game object is deactivated or destroyed, when stopped by name
// or handle, never when the owning behaviour is merely disabled. An exception thrown inside a
// routine ends it and is logged with the object, component and routine name.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class RoutineScheduler;

struct NextFrame {};
struct WaitForFixedUpdate {};
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

// Handle to a started routine: stop it, ask whether it still runs, or co_await its end.
class Coroutine {
public:
    Coroutine() = default;
    Coroutine(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}
    bool IsRunning() const;
    explicit operator bool() const { return slot_ != 0; }
    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return generation_; }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return bool(handle_); }
    Handle handle() const { return handle_; }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

struct Routine::promise_type {
    RoutineScheduler* scheduler = nullptr;
    uint32_t slot = 0;
    std::coroutine_handle<> parent; // set when this routine runs nested inside another
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    // Every wait goes through the scheduler of the routine's engine.
    struct Awaiter {
        promise_type* promise;
        int kind;
        double seconds = 0;
        const std::function<bool()>* predicate = nullptr;
        Coroutine target{};
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle h);
        void await_resume() const noexcept {}
    };
    Awaiter await_transform(NextFrame);
    Awaiter await_transform(WaitForFixedUpdate);
    Awaiter await_transform(WaitForSeconds w);
    Awaiter await_transform(WaitForSecondsRealtime w);
    Awaiter await_transform(const WaitUntil& w);
    Awaiter await_transform(const WaitWhile& w);
    Awaiter await_transform(Coroutine c);

    // co_await Child(): the child runs inside this routine's slot; its exception propagates.
    struct NestedAwaiter {
        Routine child;
        promise_type* parent;
        bool await_ready() const noexcept { return !child.valid(); }
        std::coroutine_handle<> await_suspend(Handle h);
        void await_resume();
    };
    NestedAwaiter await_transform(Routine&& child) { return {std::move(child), this}; }
};

} // namespace engine
