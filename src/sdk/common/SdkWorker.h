#pragma once
// The worker thread of one SDK stand-in: a timer queue whose actions run on that thread after a
// latency counted on the engine's real-time clock.
//
// Free-running clock (the window): the thread sleeps until the next timer is due and runs it.
// Simulated clock (headless): the thread runs nothing on its own; the engine's end-of-frame
// SettleUntil lets it run every timer due by the frame's real time, including timers that those
// actions schedule for the same moment, and returns once none is left. Between settles the thread
// is idle, so worker actions never overlap main-thread code. Events therefore still come
// from this thread, yet each lands in the same frame on every run.
//
// Lifetime: create and stop on the main thread; must not outlive the engine it registers with.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/PlatformQueue.h"
#include "engine/core/RealtimeClock.h"
#include "sdk/common/InlineFunction.h"

namespace engine {
class Engine;
}

namespace sdk {

class SdkWorker final : public engine::RealtimeService {
public:
    using TimerId = std::uint64_t;
    // A timer's action, kept in place in the timer queue: the SDKs' timers capture their object, a
    // serial or a load's outcome and callback, and scheduling one allocates nothing.
    using Action = InlineFunction<void(), 256>;

    // Main thread. Starts the thread and registers with the engine as a real-time service.
    SdkWorker(engine::Engine& engine, std::string name);
    ~SdkWorker() override;
    SdkWorker(const SdkWorker&) = delete;
    SdkWorker& operator=(const SdkWorker&) = delete;

    // Any thread. Runs `action` on the worker thread once `delaySeconds` of real time have passed
    // (negative counts as 0). Timers due at the same moment run in scheduling order. Returns 0 and
    // drops the action once the worker is stopping.
    TimerId Schedule(double delaySeconds, Action action);
    // Any thread. A timer that has not started yet will never run; returns whether one was removed.
    bool Cancel(TimerId id);

    // Main thread. Drops every pending timer, waits for a running action to end and joins the
    // thread: no action runs after Stop returns. Idempotent.
    void Stop();
    bool stopped() const;

    // Main thread (the engine, headless). Returns once every timer due at or before `realtime` has
    // run and nothing is running.
    void SettleUntil(double realtime) override;

    bool OnWorkerThread() const { return std::this_thread::get_id() == threadId_; }
    std::thread::id threadId() const { return threadId_; }
    const std::string& name() const { return name_; }
    // Real time on the engine's clock, any thread.
    double Now() const { return clock_.Now(); }
    std::size_t pendingCount() const;

private:
    struct Timer {
        double due;
        TimerId id;  // scheduling order: breaks ties between timers due at the same moment
        Action action;
    };
    // Room for this many pending timers before the queue grows: scheduling while a race runs
    // allocates no queue node.
    static constexpr std::size_t kTimerRoom = 64;

    void Run();
    bool SettledLocked(double realtime) const;

    engine::Engine& engine_;
    const engine::RealtimeClock& clock_;
    std::string name_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;     // the worker waits on it
    std::condition_variable settled_;  // SettleUntil waits on it
    std::vector<Timer> timers_;        // by (due, id), earliest first
    TimerId nextId_ = 1;
    // Simulated clock: timers due up to allowedUntil_ (the settle's time) may run, only while a settle
    // is under way.
    double allowedUntil_ = -1.0;
    bool settling_ = false;
    bool running_ = false;  // an action is executing right now
    bool stopping_ = false;
    bool registered_ = false;

    std::thread thread_;
    std::thread::id threadId_;
};

}  // namespace sdk
