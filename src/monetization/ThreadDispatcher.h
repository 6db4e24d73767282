#pragma once
// The package's main-thread queue: SDK threads post actions, the ads manager drains them once per
// frame on the main thread, in posting order. The queue is class-wide; instances only drive it.
//
// The drain holds the queue's lock while the actions run, so a thread that posts meanwhile waits
// for the drain to end. The lock is recursive: an action may post (it runs in the same drain).
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

#include "engine/core/Handle.h"

namespace coinlume {

class ThreadDispatcher {
public:
    using Action = std::function<void()>;

    // Any thread.
    static void Enqueue(Action action);
    // Any thread. Runs `step(*target)` on the main thread, only if the target still exists then.
    template <class T, class Step>
    static void EnqueueFor(const engine::Handle<T>& target, Step step) {
        Enqueue([target, step = std::move(step)]() mutable {
            if (T* object = target.get()) step(*object);
        });
    }
    // Main thread, once per frame. With nothing posted it costs one atomic load and takes no lock.
    // An action that throws is caught; with "UseLogs" on it is written to the tagged log (tag
    // Dispatcher), otherwise dropped; the drain goes on with the next action. Empty actions are skipped.
    void ExecuteEvents();

    // The fast-path hint: true when the last drain emptied the queue and nothing was posted since.
    static bool IsEmpty() { return adEventsQueueEmpty.load(); }
    // Main thread; tests and a fresh run: drops whatever is queued.
    static void Reset();

private:
    static std::recursive_mutex adEventsQueueLock;
    static std::deque<Action> adEventsQueue;
    static constinit std::atomic<bool> adEventsQueueEmpty;
};

}  // namespace coinlume
