#include "engine/platform/FramePacer.h"

#include <gtest/gtest.h>

#include <ctime>

namespace engine {
namespace {

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return 1e3 * static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_nsec);
}

// A frame that keeps the thread busy for `ms` of CPU time (not wall time, which load stretches).
void BusyFor(double ms) {
    double until = ThreadCpuMs() + ms;
    volatile unsigned sink = 0;
    while (ThreadCpuMs() < until) sink = sink + 1;
}

// The pacer waits out a 60 Hz frame's spare ~14 ms by sleeping: a busy wait (spinning on yield)
// would cost the main thread a millisecond of CPU a frame, which on a phone is battery. The frames'
// own work is what the per-frame CPU figures report.
TEST(FramePacer, SleepsAwayTheSpareTimeAndReportsTheFramesCpu) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "WebAssembly has no CPU-time clock (CLOCK_THREAD_CPUTIME_ID fails) to measure frames by";
#endif
    FramePacer pacer;
    constexpr int kFrames = 12;
    for (int i = 0; i < kFrames; ++i) {
        pacer.BeginFrame();
        BusyFor(2.0);
        pacer.EndFrame(60);
    }
    pacer.BeginFrame();
    EXPECT_EQ(pacer.frames(), kFrames + 1);
    EXPECT_LT(pacer.pacingCpuMsPerFrame(), 0.15);
    EXPECT_GE(pacer.cpuMsPerFrame(), 2.0);
    EXPECT_GE(pacer.averageCpuMs(), 2.0);
    EXPECT_LT(pacer.averageCpuMs(), pacer.averageFrameMs());
}

TEST(FramePacer, NoTargetRateMeansNoWait) {
    FramePacer pacer;
    pacer.BeginFrame();
    pacer.EndFrame(0);
    pacer.EndFrame(-1);
    EXPECT_LT(pacer.BeginFrame(), 0.014);  // a 60 Hz wait would be 16.7 ms
}

}  // namespace
}  // namespace engine
