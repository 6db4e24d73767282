/*
 * Collects actions from any thread under a mutex and runs them in batches, logging standard
 * exceptions so that later actions still run.
 */
#include "engine/core/PlatformQueue.h"

#include "engine/core/Log.h"

namespace engine {

void PlatformQueue::Post(std::function<void()> action) {
    if (!action) return;
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(action));
}

void PlatformQueue::Drain() {
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) return;
        // Swapping lets actions run without the lock, so they can call Post without deadlock.
        running_.swap(pending_);
    }
    for (auto& action : running_) {
        try {
            action();
        } catch (const std::exception& e) {
            Log::Error("platform continuation threw: {}", e.what());
        }
    }
    running_.clear();
}

bool PlatformQueue::Empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

}  // namespace engine
