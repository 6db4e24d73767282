#pragma once
// Holds a windowed run to the application's target frame rate: sleeps away what is left of each
// frame's budget (vsync, where the driver gives it, paces on its own and the sleep then finds
// nothing left). It never spins: on a phone a busy wait is battery. The wake-up's lateness is
// learnt and the sleep ends that much early, so frames keep to the budget on average. Also keeps
// a short history of frame times and of the main thread's CPU time per frame for the --fps
// overlay, and totals for the line a windowed run logs at exit.
#include <array>
#include <chrono>
#include <cstdint>

namespace engine {

class FramePacer {
public:
    // Returns the real time since the previous call, in seconds (the frame's real dt).
    double BeginFrame();
    // targetFrameRate <= 0: no limit.
    void EndFrame(int targetFrameRate);

    double averageFrameMs() const;
    double worstFrameMs() const;
    // The calling thread's CPU time per frame over the recent history (sleep costs none).
    double averageCpuMs() const;

    // Over every frame since the first: frames begun, the thread's CPU time per frame and the part
    // of it spent pacing (in EndFrame).
    int64_t frames() const { return frames_; }
    double cpuMsPerFrame() const;
    double pacingCpuMsPerFrame() const;

private:
    using Clock = std::chrono::steady_clock;
    static double ThreadCpuSeconds();

    Clock::time_point frameStart_{};
    double frameStartCpu_ = 0;
    bool started_ = false;
    // How late a sleep wakes, learnt as a moving average; the next sleep ends that much sooner.
    Clock::duration wakeLateness_{};
    std::array<double, 60> history_{};
    std::array<double, 60> cpuHistory_{};
    size_t next_ = 0, count_ = 0;
    int64_t frames_ = 0;
    double firstFrameCpu_ = 0, pacingCpu_ = 0;
};

}  // namespace engine
