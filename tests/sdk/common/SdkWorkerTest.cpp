#include "sdk/common/SdkWorker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/SdkTestSupport.h"

namespace {

using sdktest::EventLog;

TEST(SdkWorkerThreads, HeadlessTimersRunOnTheWorkerInTheFrameTheyFallDue) {
    engine::Engine e;
    sdk::SdkWorker worker(e, "test-worker");
    EventLog log(e);
    worker.Schedule(0.05, [&] { log.Add("a"); });
    worker.Schedule(0.0, [&] { log.Add("now"); });
    // Nothing runs outside a frame's settle.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(log.entries().empty());

    e.Tick();  // t = 1/60
    ASSERT_EQ(log.names(), (std::vector<std::string>{"now"}));
    EXPECT_EQ(log.entries()[0].thread, worker.threadId());
    EXPECT_NE(worker.threadId(), std::this_thread::get_id());

    e.RunFrames(2);  // t = 0.05: due exactly at the end of frame 3
    ASSERT_EQ(log.Count("a"), 1);
    EXPECT_EQ(log.FrameOf("a"), 3);

    // Work scheduled between frames, even already due, waits for the next frame's settle.
    worker.Schedule(0.0, [&] { log.Add("between"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(log.Count("between"), 0);
    e.Tick();
    EXPECT_EQ(log.FrameOf("between"), 4);
}

TEST(SdkWorkerThreads, SettleRunsChainsThatAreDueInTheSameFrame) {
    // An action that schedules more work due now must not end the frame early, nor deadlock.
    engine::Engine e;
    sdk::SdkWorker worker(e, "test-worker");
    EventLog log(e);
    std::function<void(int)> chain = [&](int left) {
        log.Add("step");
        if (left > 0) worker.Schedule(0.0, [&, left] { chain(left - 1); });
    };
    worker.Schedule(0.0, [&] { chain(99); });
    // A later timer stays for its own frame.
    worker.Schedule(0.1, [&] { log.Add("later"); });
    e.Tick();
    EXPECT_EQ(log.Count("step"), 100);
    EXPECT_EQ(log.Count("later"), 0);
    EXPECT_EQ(worker.pendingCount(), 1u);
}

TEST(SdkWorkerThreads, TimersDueTogetherRunInSchedulingOrderAndCancelledOnesNever) {
    engine::Engine e;
    sdk::SdkWorker worker(e, "test-worker");
    EventLog log(e);
    worker.Schedule(0.2, [&] { log.Add("first"); });
    auto cancelled = worker.Schedule(0.2, [&] { log.Add("cancelled"); });
    worker.Schedule(0.2, [&] { log.Add("second"); });
    EXPECT_TRUE(worker.Cancel(cancelled));
    EXPECT_FALSE(worker.Cancel(cancelled));
    e.RunFrames(13);
    EXPECT_EQ(log.names(), (std::vector<std::string>{"first", "second"}));
}

TEST(SdkWorkerThreads, TimersScheduledOutOfOrderRunByDueTimeThenSchedulingOrder) {
    // More timers than the queue has room for up front, due times scheduled out of order with
    // ties, and cancels from the front, the middle and the back.
    engine::Engine e;
    sdk::SdkWorker worker(e, "test-worker");
    std::mutex mutex;
    std::vector<int> ran;
    const double dues[] = {0.30, 0.10, 0.20, 0.10, 0.0, 0.30, 0.20, 0.0};
    struct Expected {
        double due;
        int index;
    };
    std::vector<Expected> expected;
    std::vector<sdk::SdkWorker::TimerId> ids;
    for (int i = 0; i < 100; ++i) {
        double due = dues[i % 8];
        ids.push_back(worker.Schedule(due, [&, i] {
            std::lock_guard lock(mutex);
            ran.push_back(i);
        }));
        expected.push_back({due, i});
    }
    for (int cancelled : {4, 50, 99}) {
        EXPECT_TRUE(worker.Cancel(ids[cancelled]));
        std::erase_if(expected, [cancelled](const Expected& x) { return x.index == cancelled; });
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Expected& a, const Expected& b) { return a.due < b.due; });
    e.RunFrames(30);
    std::vector<int> order;
    for (const Expected& x : expected) order.push_back(x.index);
    std::lock_guard lock(mutex);
    EXPECT_EQ(ran, order);
    EXPECT_EQ(worker.pendingCount(), 0u);
}

TEST(SdkWorkerThreads, StopWithPendingTimersJoinsAndRunsNothingAfterwards) {
    engine::Engine e;
    std::atomic<int> ran{0};
    {
        sdk::SdkWorker worker(e, "test-worker");
        for (int i = 0; i < 50; ++i) worker.Schedule(0.01 * i, [&] { ++ran; });
        e.RunFrames(2);  // a few have run
        int before = ran.load();
        EXPECT_GT(before, 0);
        worker.Stop();
        EXPECT_TRUE(worker.stopped());
        EXPECT_EQ(worker.Schedule(0.0, [&] { ++ran; }), 0u);
        e.RunFrames(60);  // the engine no longer settles a stopped worker
        EXPECT_EQ(ran.load(), before);
    }
    e.RunFrames(2);  // the destroyed worker was unregistered
}

TEST(SdkWorkerThreads, StopWaitsForARunningAction) {
    engine::Engine e;
    std::atomic<bool> started{false}, finished{false};
    sdk::SdkWorker worker(e, "test-worker");
    worker.Schedule(0.0, [&] {
        started = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        finished = true;
    });
    std::thread settler([&] { worker.SettleUntil(1.0); });  // lets it run without a frame
    while (!started) std::this_thread::yield();
    worker.Stop();
    EXPECT_TRUE(finished);
    settler.join();
}

TEST(SdkWorkerThreads, InTheWindowTheWorkerRunsFreelyInRealTime) {
    engine::EngineOptions options;
    options.headless = false;  // free-running clock; no frames are needed
    engine::Engine e(options);
    ASSERT_FALSE(e.realtimeClock().simulated());
    sdk::SdkWorker worker(e, "test-worker");
    std::atomic<int> ran{0};
    auto start = std::chrono::steady_clock::now();
    worker.Schedule(0.03, [&] { ++ran; });
    worker.Schedule(0.0, [&] { ++ran; });
    while (ran < 2 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(ran.load(), 2);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(29));
}

}  // namespace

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
