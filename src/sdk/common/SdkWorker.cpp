#include "sdk/common/SdkWorker.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace sdk {

SdkWorker::SdkWorker(engine::Engine& engine, std::string name)
    : engine_(engine), clock_(engine.realtimeClock()), name_(std::move(name)) {
    thread_ = std::thread([this] { Loop(); });
    engine_.AddRealtimeService(this);
}

SdkWorker::~SdkWorker() {
    engine_.RemoveRealtimeService(this);
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

double SdkWorker::Now() const { return clock_.Now(); }

void SdkWorker::Schedule(double delaySeconds, std::function<void()> job) {
    if (!job) return;
    double due = Now() + (delaySeconds > 0.0 ? delaySeconds : 0.0);
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(Job{due, nextOrder_++, std::move(job)});
        std::push_heap(jobs_.begin(), jobs_.end(), Later{});
    }
    wake_.notify_all();
}

bool SdkWorker::HasDueJob() const {
    if (jobs_.empty()) return false;
    double limit = clock_.simulated() ? releasedUntil_ : clock_.Now();
    return jobs_.front().due <= limit;
}

void SdkWorker::SettleUntil(double realtime) {
    if (!clock_.simulated()) return;
    std::unique_lock lock(mutex_);
    if (realtime > releasedUntil_) releasedUntil_ = realtime;
    wake_.notify_all();
    settled_.wait(lock, [this] { return stop_ || (!running_ && !HasDueJob()); });
}

void SdkWorker::Loop() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (!HasDueJob()) {
            settled_.notify_all();
            if (clock_.simulated() || jobs_.empty()) {
                wake_.wait(lock);
            } else {
                auto wait = std::chrono::duration<double>(jobs_.front().due - clock_.Now());
                wake_.wait_for(lock, wait);
            }
            continue;
        }
        std::pop_heap(jobs_.begin(), jobs_.end(), Later{});
        Job job = std::move(jobs_.back());
        jobs_.pop_back();
        running_ = true;
        lock.unlock();
        try {
            job.run();
        } catch (const std::exception& e) {
            engine::Log::Error("{}: a worker job threw: {}", name_, e.what());
        } catch (...) {
            engine::Log::Error("{}: a worker job threw", name_);
        }
        lock.lock();
        running_ = false;
    }
    settled_.notify_all();
}

}  // namespace sdk
