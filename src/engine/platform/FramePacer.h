#pragma once
// Holds a windowed run to the application's target frame rate: sleeps away what is left of each
// frame's budget (vsync, where the driver gives it, paces on its own and the sleep then finds
// nothing left). Also keeps a short history of frame times for the --fps overlay.
#include <array>
#include <chrono>

namespace engine {

class FramePacer {
public:
    // Returns the real time since the previous call, in seconds (the frame's real dt).
    double BeginFrame();
    // targetFrameRate <= 0: no limit.
    void EndFrame(int targetFrameRate);

    double averageFrameMs() const;
    double worstFrameMs() const;

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point frameStart_{};
    bool started_ = false;
    std::array<double, 60> history_{};
    size_t next_ = 0, count_ = 0;
};

}  // namespace engine
