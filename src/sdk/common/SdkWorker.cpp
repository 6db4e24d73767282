/*
 * Runs delayed actions one at a time on a dedicated thread, earliest due first. Schedule and
 * Cancel edit the sorted queue under mutex_, and Run takes the front timer once the clock, or on a
 * simulated clock a settle in progress, allows it. The worker sleeps on wake_ until the queue or
 * its permission changes, while SettleUntil sleeps on settled_ until the due work is done. Stop
 * sets stopping_, which ends Run's loop and makes Schedule refuse.
 */
#include "sdk/common/SdkWorker.h"

#include <pthread.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/threading.h>
#endif

#include <algorithm>
#include <chrono>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace sdk {
namespace {
// Slack in seconds for rounding in due times. SettledLocked and Run must use the same value, or a
// settle could wait for a timer that Run will not start.
constexpr double kDueEpsilon = 1e-9;
}

SdkWorker::SdkWorker(engine::Engine& engine, std::string name)
    : engine_(engine), clock_(engine.realtimeClock()), name_(std::move(name)) {
    timers_.reserve(kTimerRoom);
    thread_ = std::thread([this] { Run(); });
    threadId_ = thread_.get_id();
    // Thread names are capped at 15 characters.
#ifdef __EMSCRIPTEN__
    emscripten_set_thread_name(thread_.native_handle(), name_.substr(0, 15).c_str());
#else
    pthread_setname_np(thread_.native_handle(), name_.substr(0, 15).c_str());
#endif
    engine_.AddRealtimeService(this);
    registered_ = true;
}

SdkWorker::~SdkWorker() {
    Stop();
}

SdkWorker::TimerId SdkWorker::Schedule(double delaySeconds, Action action) {
    if (!action) return 0;
    // Written as a negation so that NaN also becomes 0; a NaN due time would break the queue's
    // ordering.
    if (!(delaySeconds > 0.0)) delaySeconds = 0.0;
    std::lock_guard lock(mutex_);
    if (stopping_) return 0;
    TimerId id = nextId_++;
    double due = clock_.Now() + delaySeconds;
    // Ids only grow, so the new timer goes after every one due at the same moment.
    auto at = std::upper_bound(timers_.begin(), timers_.end(), due,
                               [](double d, const Timer& t) { return d < t.due; });
    timers_.insert(at, Timer{due, id, std::move(action)});
    wake_.notify_all();
    return id;
}

bool SdkWorker::Cancel(TimerId id) {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
    if (it == timers_.end()) return false;
    timers_.erase(it);
    // The removed timer may be the last one a settle is waiting for.
    settled_.notify_all();
    return true;
}

void SdkWorker::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        timers_.clear();
    }
    wake_.notify_all();
    settled_.notify_all();
    if (thread_.joinable()) {
        if (OnWorkerThread()) {
            // An action that shuts its own SDK down cannot wait for itself.
            engine::Log::Error("{}: stopped from its own thread; the thread is left to end by itself", name_);
            thread_.detach();
        } else {
            thread_.join();
        }
    }
    if (registered_) {
        registered_ = false;
        engine_.RemoveRealtimeService(this);
    }
}

bool SdkWorker::stopped() const {
    std::lock_guard lock(mutex_);
    return stopping_;
}

std::size_t SdkWorker::pendingCount() const {
    std::lock_guard lock(mutex_);
    return timers_.size();
}

// The caller holds mutex_. The queue is sorted, so the front alone decides: with `realtime` 2.0, a
// front timer due at 2.5 means nothing is left to run.
bool SdkWorker::SettledLocked(double realtime) const {
    if (stopping_) return true;
    if (running_) return false;
    return timers_.empty() || timers_.front().due > realtime + kDueEpsilon;
}

void SdkWorker::SettleUntil(double realtime) {
    if (OnWorkerThread()) return;  // would wait for itself
    std::unique_lock lock(mutex_);
    allowedUntil_ = realtime;
    if (SettledLocked(realtime)) return;  // nothing due: no need to wake the thread
    settling_ = true;
    wake_.notify_all();
    // The wait releases mutex_, so running actions can schedule more; a timer they add that is due
    // by `realtime` prolongs the settle.
    settled_.wait(lock, [&] { return SettledLocked(realtime); });
    // Until the next settle the worker runs nothing, so work the main thread schedules between
    // frames waits for that settle instead of racing the main thread.
    settling_ = false;
}

void SdkWorker::Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (!timers_.empty()) {
            double due = timers_.front().due;
            bool mayRun = clock_.simulated() ? settling_ && due <= allowedUntil_ + kDueEpsilon
                                             : due <= clock_.Now() + kDueEpsilon;
            if (mayRun) {
                Action action = std::move(timers_.front().action);
                // Removing the timer and setting running_ under one lock keeps a settle from
                // seeing an empty queue before the action has run. The lock is then released so
                // that the action can call Schedule or Cancel itself.
                timers_.erase(timers_.begin());
                running_ = true;
                lock.unlock();
                try {
                    action();
                } catch (const std::exception& e) {
                    engine::Log::Error("{}: an action threw: {}", name_, e.what());
                } catch (...) {
                    engine::Log::Error("{}: an action threw", name_);
                }
                action = nullptr;  // release captures before reporting idle
                lock.lock();
                running_ = false;
                continue;
            }
            settled_.notify_all();
            if (clock_.simulated()) {
                wake_.wait(lock);
            } else {
                // Schedule's notify cuts this wait short and the loop looks at the front again, so
                // a new, earlier timer is not held up.
                wake_.wait_for(lock, std::chrono::duration<double>(due - clock_.Now()));
            }
            continue;
        }
        settled_.notify_all();
        wake_.wait(lock);
    }
    settled_.notify_all();
}

}  // namespace sdk
