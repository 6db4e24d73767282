#pragma once
// Real time since start, readable from any thread. Headless runs advance it by a fixed step per
// frame so that a run repeats to the bit; windowed runs follow the steady clock.
#include <atomic>
#include <chrono>

namespace engine {

class RealtimeClock {
public:
    explicit RealtimeClock(bool simulated = true)
        : simulated_(simulated), start_(std::chrono::steady_clock::now()) {}

    // Any thread.
    double Now() const {
        if (simulated_) return now_.load(std::memory_order_acquire);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    bool simulated() const { return simulated_; }
    // Main thread, simulated clocks only.
    void Advance(double seconds) {
        now_.store(now_.load(std::memory_order_relaxed) + seconds, std::memory_order_release);
    }

private:
    bool simulated_;
    std::chrono::steady_clock::time_point start_;
    std::atomic<double> now_{0.0};
};

}  // namespace engine
