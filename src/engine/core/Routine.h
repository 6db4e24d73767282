#pragma once
// Timed routines as C++20 coroutines. A `Routine` does nothing until a component starts it with
// StartCoroutine; it then runs to its first wait at once. Waits: `co_await NextFrame{}`,
// `co_await WaitForSeconds{s}` (game time), `co_await WaitForSecondsRealtime{s}`,
// `co_await WaitUntil{pred}`, `co_await WaitWhile{pred}`, or `co_await AnotherRoutine()` to run a
// nested routine to its end. Every wait resumes in a later frame, never the one it began in.
// Frames come from a pool (see RoutinePool), not the general heap.
#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

namespace routine_pool {
void* Allocate(std::size_t size);
void Release(void* p, std::size_t size);
// Heap blocks the pool has taken from the general heap so far (for benchmarks).
std::size_t BlocksReserved();
}  // namespace routine_pool

struct NextFrame {};
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

enum class WaitKind { None, NextFrame, GameTime, RealTime, Until, While };

// What a suspended routine is waiting for. Owned by the scheduler, shared along a nested chain.
struct RoutineRecord {
    std::coroutine_handle<> leaf;  // innermost frame to resume
    WaitKind wait = WaitKind::None;
    double until = 0;     // game or real time at which the wait ends
    long long frame = 0;  // frame the wait began in
    std::function<bool()> condition;
    bool finished = false;
};

class Routine {
public:
    struct promise_type {
        RoutineRecord* record = nullptr;
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if nested
        std::exception_ptr error;

        static void* operator new(std::size_t size) { return routine_pool::Allocate(size); }
        static void operator delete(void* p, std::size_t size) { routine_pool::Release(p, size); }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct FinalAwaiter {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(Handle h) noexcept {
                    promise_type& p = h.promise();
                    if (p.continuation) {
                        p.record->leaf = p.continuation;
                        return p.continuation;
                    }
                    if (p.record) p.record->finished = true;
                    return std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return FinalAwaiter{};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(WaitWhile w);
        auto await_transform(Routine&& child) {
            struct ChildAwaiter {
                Routine child;
                RoutineRecord* record;
                bool await_ready() { return !child.handle_ || child.handle_.done(); }
                std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) {
                    auto& cp = child.handle_.promise();
                    cp.record = record;
                    cp.continuation = parent;
                    record->leaf = child.handle_;
                    return child.handle_;
                }
                void await_resume() {
                    if (child.handle_ && child.handle_.promise().error)
                        std::rethrow_exception(child.handle_.promise().error);
                }
            };
            return ChildAwaiter{std::move(child), record};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool valid() const { return static_cast<bool>(handle_); }
    // Hands the frame over to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

}  // namespace engine
