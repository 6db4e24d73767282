#include "sdk/common/SdkWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

// Records on which frame each job's main-thread continuation ran.
struct Landing {
    std::mutex mutex;
    std::vector<std::pair<int, long long>> order;  // (job id, frame)
};

TEST(SdkWorkerThreads, JobsRunOffTheMainThreadAndLandInTheSameFrameEveryRun) {
    auto run = [] {
        engine::Engine e;
        sdk::SdkWorker worker(e, "test");
        auto landing = std::make_shared<Landing>();
        std::thread::id mainThread = std::this_thread::get_id();
        std::atomic<int> offMain{0};
        auto schedule = [&](int id, double delay) {
            worker.Schedule(delay, [&, id] {
                if (std::this_thread::get_id() != mainThread) ++offMain;
                e.platformQueue().Post([&e, landing, id] {
                    std::lock_guard lock(landing->mutex);
                    landing->order.emplace_back(id, e.frameCount());
                });
            });
        };
        schedule(1, 0.30);
        schedule(2, 0.10);
        schedule(3, 0.10);  // same due time as 2: scheduling order decides
        schedule(4, 0.0);
        e.RunFrames(30);
        EXPECT_EQ(offMain.load(), 4);
        return landing->order;
    };
    auto first = run();
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0].first, 4);
    EXPECT_EQ(first[1].first, 2);
    EXPECT_EQ(first[2].first, 3);
    EXPECT_EQ(first[3].first, 1);
    // A job due at 0.1 s runs in the settle of the first frame whose clock has reached it, and its
    // continuation in the next frame's platform step.
    EXPECT_EQ(first[0].second, 2);
    EXPECT_EQ(first[1].second, first[2].second);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(run(), first);
}

TEST(SdkWorkerThreads, AJobScheduledByAJobThatIsAlreadyDueRunsInTheSameSettle) {
    engine::Engine e;
    sdk::SdkWorker worker(e, "test");
    std::atomic<int> ran{0};
    worker.Schedule(0.0, [&] { worker.Schedule(0.0, [&] { ++ran; }); });
    e.Tick();
    EXPECT_EQ(ran.load(), 1);
}

TEST(SdkWorkerThreads, NothingRunsBeforeItsTimeAndPendingJobsAreDroppedWithTheWorker) {
    engine::Engine e;
    std::atomic<int> ran{0};
    {
        sdk::SdkWorker worker(e, "test");
        worker.Schedule(1.0, [&] { ++ran; });
        e.RunFrames(30);  // half a second
        EXPECT_EQ(ran.load(), 0);
    }
    e.RunFrames(60);
    EXPECT_EQ(ran.load(), 0);
}

TEST(SdkWorkerThreads, AThrowingJobIsLoggedAndLaterJobsStillRun) {
    engine::Engine e;
    engine::LogCapture log;
    sdk::SdkWorker worker(e, "test");
    std::atomic<int> ran{0};
    worker.Schedule(0.0, [] { throw std::runtime_error("boom"); });
    worker.Schedule(0.0, [&] { ++ran; });
    e.Tick();
    EXPECT_EQ(ran.load(), 1);
    EXPECT_EQ(log.Count("boom"), 1u);
}

}  // namespace
