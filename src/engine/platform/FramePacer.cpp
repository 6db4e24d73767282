/*
 * Measures each frame from one BeginFrame to the next and keeps the latest durations in a ring
 * that the two statistics read. EndFrame waits until the frame's start plus its budget, so
 * BeginFrame has to run first in each frame.
 */
#include "engine/platform/FramePacer.h"

#include <algorithm>
#include <thread>

namespace engine {

double FramePacer::BeginFrame() {
    Clock::time_point now = Clock::now();
    // The first call has no earlier start to measure from, so it reports a nominal 1/60 s.
    double dt = started_ ? std::chrono::duration<double>(now - frameStart_).count() : 1.0 / 60.0;
    started_ = true;
    frameStart_ = now;
    history_[next_] = dt * 1000.0;
    next_ = (next_ + 1) % history_.size();
    count_ = std::min(count_ + 1, history_.size());
    return dt;
}

void FramePacer::EndFrame(int targetFrameRate) {
    if (targetFrameRate <= 0) return;
    auto budget =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
    // Counted from the frame's start, so work shortens the wait: at 50 fps, 15 ms of work leaves 5
    // ms.
    Clock::time_point due = frameStart_ + budget;
    // Sleep most of the way, then yield: sleeping alone overshoots by up to a millisecond.
    Clock::time_point now = Clock::now();
    if (due - now > std::chrono::milliseconds(2))
        std::this_thread::sleep_until(due - std::chrono::milliseconds(1));
    while (Clock::now() < due) std::this_thread::yield();
}

double FramePacer::averageFrameMs() const {
    if (!count_) return 0.0;
    double sum = 0;
    for (size_t i = 0; i < count_; ++i) sum += history_[i];
    return sum / static_cast<double>(count_);
}

double FramePacer::worstFrameMs() const {
    double worst = 0;
    for (size_t i = 0; i < count_; ++i) worst = std::max(worst, history_[i]);
    return worst;
}

}  // namespace engine
