#pragma once
// How an SDK stand-in hands its events over: on its own worker thread (the default, as the
// package runs the SDKs), or, with the vendor's main-thread forwarding switched on, through the
// engine's platform queue, drained on the main thread at the start of the next frame.
// After Close nothing is raised any more, not even what was already posted.
#include <atomic>
#include <functional>
#include <memory>

#include "engine/core/PlatformQueue.h"
#include "sdk/common/InlineFunction.h"

namespace sdk {

class EventRelay {
public:
    // An event's raise, kept in place while it is handed over on the worker thread.
    using Raise = InlineFunction<void(), 128>;

    explicit EventRelay(engine::PlatformQueue& queue) : queue_(queue) {}

    // Any thread.
    void SetMainThread(bool on) { mainThread_.store(on); }
    bool mainThread() const { return mainThread_.load(); }
    bool open() const { return open_->load(); }

    // The SDK's worker thread: runs `raise` now, or posts it to the platform queue.
    void Deliver(Raise raise) {
        if (!open_->load()) return;
        if (!mainThread_.load()) {
            raise();
            return;
        }
        queue_.Post([open = open_, raise = std::move(raise)] {
            if (open->load()) raise();
        });
    }
    // Any thread: a closure for the platform queue that runs only while the relay is open.
    std::function<void()> Guard(std::function<void()> action) const {
        return [open = open_, action = std::move(action)] {
            if (open->load()) action();
        };
    }

    // Main thread, at shut-down.
    void Close() { open_->store(false); }

private:
    engine::PlatformQueue& queue_;
    std::atomic<bool> mainThread_{false};
    std::shared_ptr<std::atomic<bool>> open_ = std::make_shared<std::atomic<bool>>(true);
};

}  // namespace sdk
