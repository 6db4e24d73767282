#pragma once
// The worker thread of an SDK stand-in. Jobs run on this thread, in order of their due time (ties
// in scheduling order), once the engine's real-time clock has reached it.
//
// Headless runs (simulated clock): jobs run only while the main thread waits in SettleUntil at the
// end of a frame, so everything a job posts to the platform queue lands in the same frame on every
// run. Windowed runs: the thread sleeps until a job is due on the steady clock.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/PlatformQueue.h"

namespace engine {
class Engine;
class RealtimeClock;
}  // namespace engine

namespace sdk {

class SdkWorker final : public engine::RealtimeService {
public:
    // Registers with the engine as a real-time service; the engine must outlive the worker.
    SdkWorker(engine::Engine& engine, std::string name);
    ~SdkWorker() override;
    SdkWorker(const SdkWorker&) = delete;
    SdkWorker& operator=(const SdkWorker&) = delete;

    // Any thread, jobs included. Runs `job` on the worker thread `delaySeconds` of real time from now.
    // Jobs still pending when the worker is destroyed are dropped.
    void Schedule(double delaySeconds, std::function<void()> job);
    // Main thread (the engine, at the end of a headless frame).
    void SettleUntil(double realtime) override;
    // Seconds on the engine's real-time clock; any thread.
    double Now() const;
    bool OnWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    struct Job {
        double due;
        uint64_t order;
        std::function<void()> run;
    };
    struct Later {
        bool operator()(const Job& a, const Job& b) const {
            return a.due != b.due ? a.due > b.due : a.order > b.order;
        }
    };

    void Loop();
    bool HasDueJob() const;  // with mutex_ held

    engine::Engine& engine_;
    const engine::RealtimeClock& clock_;
    std::string name_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable settled_;
    std::vector<Job> jobs_;  // a heap under Later: the front is the next job
    uint64_t nextOrder_ = 0;
    double releasedUntil_ = -1.0;  // simulated clock: jobs due at or before this may run
    bool running_ = false;         // a job is running right now
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace sdk
