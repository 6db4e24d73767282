/*
 * Times each frame from one BeginFrame to the next and, in EndFrame, sleeps until the frame's
 * start plus its budget. BeginFrame sets the start that EndFrame counts from, so they run in that
 * order, and on one thread, since the CPU clock read here is per thread. The getters read the
 * recent ring buffers or the running totals.
 */
#include "engine/platform/FramePacer.h"

#include <algorithm>
#include <ctime>
#include <thread>

namespace engine {

double FramePacer::ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double FramePacer::BeginFrame() {
    Clock::time_point now = Clock::now();
    double cpu = ThreadCpuSeconds();
    double dt = started_ ? std::chrono::duration<double>(now - frameStart_).count() : 1.0 / 60.0;
    // The first call has no earlier frame to measure from: it returns 1/60 s and stores no
    // history.
    if (started_) {
        history_[next_] = dt * 1000.0;
        cpuHistory_[next_] = (cpu - frameStartCpu_) * 1000.0;
        next_ = (next_ + 1) % history_.size();
        // Stops at the buffer's size, so the getters read only slots already written.
        count_ = std::min(count_ + 1, history_.size());
    } else {
        firstFrameCpu_ = cpu;
    }
    started_ = true;
    frameStart_ = now;
    frameStartCpu_ = cpu;
    ++frames_;
    return dt;
}

void FramePacer::EndFrame(int targetFrameRate) {
    if (targetFrameRate <= 0) return;
    double cpuBefore = ThreadCpuSeconds();
    auto budget =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
    Clock::time_point due = frameStart_ + budget;
    // With too little time left there is no sleep, and the learnt lateness stays as it was.
    if (Clock::now() + wakeLateness_ < due) {
        std::this_thread::sleep_until(due - wakeLateness_);
        // A wake-up after `due` teaches the next sleep to end sooner, one before it to end later:
        // over a few frames the learnt lateness settles on what the system's timer overshoots.
        Clock::duration error = Clock::now() - due;
        // Waking 0.8 ms late raises the estimate by 0.1 ms; at 60 frames per second it is capped
        // near 4.2 ms.
        wakeLateness_ =
            std::clamp(wakeLateness_ + error / 8, Clock::duration::zero(), Clock::duration(budget / 4));
    }
    pacingCpu_ += ThreadCpuSeconds() - cpuBefore;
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

double FramePacer::averageCpuMs() const {
    if (!count_) return 0.0;
    double sum = 0;
    for (size_t i = 0; i < count_; ++i) sum += cpuHistory_[i];
    return sum / static_cast<double>(count_);
}

double FramePacer::cpuMsPerFrame() const {
    // Between the first BeginFrame and the latest lie frames_ - 1 whole frames, so a single call
    // gives no figure yet.
    if (frames_ < 2) return 0.0;
    return 1000.0 * (frameStartCpu_ - firstFrameCpu_) / static_cast<double>(frames_ - 1);
}

double FramePacer::pacingCpuMsPerFrame() const {
    return frames_ ? 1000.0 * pacingCpu_ / static_cast<double>(frames_) : 0.0;
}

}  // namespace engine
