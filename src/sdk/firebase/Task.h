#pragma once
// The stand-in's future: the result of an asynchronous Firebase call. It is completed on the SDK's
// worker thread; continuations attached with ContinueWithOnMainThread run on the game's main thread,
// posted through the engine's platform queue (the next frame's platform step), also when the task
// had already completed when the continuation was attached.
//
// A task and its continuations must not outlive the engine whose queue they post to.
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/PlatformQueue.h"

namespace firebase {

enum class TaskStatus { Pending, Completed, Faulted, Canceled };

template <class T>
class TaskCompletionSource;

template <class T>
class Task {
public:
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    using Continuation = std::function<void(Task<T>)>;

    Task() = default;  // no operation behind it: IsCompleted is false and continuations never run
    bool valid() const { return state_ != nullptr; }

    TaskStatus Status() const {
        if (!state_) return TaskStatus::Pending;
        std::lock_guard lock(state_->mutex);
        return state_->status;
    }
    // True once the operation has ended in any way: succeeded, failed or canceled.
    bool IsCompleted() const { return Status() != TaskStatus::Pending; }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Completed; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

    // Only after a successful completion; reading it earlier is a programming error and throws.
    Stored Result() const requires(!std::is_void_v<T>) {
        if (!state_) throw std::logic_error("Task::Result on an empty task");
        std::lock_guard lock(state_->mutex);
        if (state_->status != TaskStatus::Completed)
            throw std::logic_error("Task::Result read before the task completed successfully");
        return state_->result;
    }
    // The failure's message; empty unless faulted.
    std::string Exception() const {
        if (!state_) return {};
        std::lock_guard lock(state_->mutex);
        return state_->error;
    }

    // Any thread. `continuation` runs once on the main thread after the task has completed.
    void ContinueWithOnMainThread(Continuation continuation) const {
        if (!state_ || !continuation) return;
        std::unique_lock lock(state_->mutex);
        if (state_->status == TaskStatus::Pending) {
            state_->continuations.push_back(std::move(continuation));
            return;
        }
        lock.unlock();
        Post(std::move(continuation));
    }

private:
    friend class TaskCompletionSource<T>;
    struct State {
        explicit State(engine::PlatformQueue& q) : queue(&q) {}
        std::mutex mutex;
        TaskStatus status = TaskStatus::Pending;
        Stored result{};
        std::string error;
        std::vector<Continuation> continuations;
        engine::PlatformQueue* queue;
    };
    explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

    void Post(Continuation continuation) const {
        state_->queue->Post([continuation = std::move(continuation), task = *this] { continuation(task); });
    }
    // Returns false when the task had already ended.
    template <class Fill>
    bool Finish(TaskStatus status, Fill&& fill) const {
        std::vector<Continuation> pending;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->status != TaskStatus::Pending) return false;
            fill(*state_);
            state_->status = status;
            pending.swap(state_->continuations);
        }
        for (auto& c : pending) Post(std::move(c));
        return true;
    }

    std::shared_ptr<State> state_;
};

// The producer's side of a task (the stand-in's worker). Completing a task twice is ignored.
template <class T>
class TaskCompletionSource {
public:
    using Stored = typename Task<T>::Stored;

    explicit TaskCompletionSource(engine::PlatformQueue& mainThread)
        : task_(std::make_shared<typename Task<T>::State>(mainThread)) {}

    Task<T> task() const { return task_; }

    void SetResult(Stored value = {}) const {
        task_.Finish(TaskStatus::Completed, [&](auto& s) { s.result = std::move(value); });
    }
    void SetException(const std::string& message) const {
        task_.Finish(TaskStatus::Faulted, [&](auto& s) { s.error = std::move(message); });
    }
    void SetCanceled() const {
        task_.Finish(TaskStatus::Canceled, [](auto&) {});
    }

private:
    Task<T> task_;
};

}  // namespace firebase
