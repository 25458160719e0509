#pragma once
// BotTask: the bot's plans as C++20 coroutines, resumed once per frame by the runner, outside
// the engine's frame (the bot is a player in front of the screen, not an object of the scene).
//
//   BotTask<bool> Bot::Confirm() {
//       co_await NextFrame{};                 // look again next frame
//       co_return co_await TapButton("OK");  // a skill is a task too
//   }
//
// A task starts when it is first awaited (or, for the root, first resumed). Awaiting a task runs
// it until it waits for a frame; the awaiting task resumes once it has finished. Only the
// innermost waiting task is resumed by the runner (BotScheduler::Resume).
#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

namespace fieldops {

// The innermost coroutine waiting for the next frame.
struct BotScheduler {
    std::coroutine_handle<> waiting;
    // Resumes the waiting coroutine for one frame; false once nothing waits (the plan ended).
    bool Resume() {
        std::coroutine_handle<> h = std::exchange(waiting, nullptr);
        if (!h) return false;
        h.resume();
        return bool(waiting);
    }
    static BotScheduler*& Current() {
        static thread_local BotScheduler* current = nullptr;
        return current;
    }
};

// `co_await NextFrame{};` resumes after the next frame has run.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const noexcept {
        BotScheduler::Current()->waiting = h;
    }
    void await_resume() const noexcept {}
};

template <class T> class BotTask;

namespace detail {
struct PromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            if (auto c = h.promise().continuation) return c;
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { error = std::current_exception(); }
};
} // namespace detail

template <class T> class [[nodiscard]] BotTask {
public:
    struct promise_type : detail::PromiseBase {
        std::optional<T> value;
        BotTask get_return_object() {
            return BotTask(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        void return_value(T v) { value = std::move(v); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    explicit BotTask(Handle h) : h_(h) {}
    BotTask(BotTask&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
    BotTask& operator=(BotTask&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, nullptr);
        }
        return *this;
    }
    ~BotTask() {
        if (h_) h_.destroy();
    }

    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
        h_.promise().continuation = awaiting;
        return h_;
    }
    T await_resume() {
        if (h_.promise().error) std::rethrow_exception(h_.promise().error);
        return std::move(*h_.promise().value);
    }

    // For the root task: starts it (runs to its first wait) through the scheduler.
    void Start(BotScheduler& scheduler) { scheduler.waiting = h_; }
    bool done() const { return h_ && h_.done(); }
    // The root's result once done (rethrows what the plan threw).
    T result() { return await_resume(); }

private:
    Handle h_;
};

} // namespace fieldops
