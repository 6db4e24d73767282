/*
 * Checks the queue that carries actions from other threads to the main thread. Posts go in through
 * the static Enqueue, and a PackageDriver drains them once per engine tick, or a test calls
 * ExecuteEvents itself. Covered are order per poster, the thread the actions run on, empty and
 * throwing actions, and posts made during a drain.
 */
#include "monetization/ThreadDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "monetization/PackageDriver.h"

namespace {

using coinlume::ThreadDispatcher;
using testing_support::PackageDriver;

class DispatcherTest : public ::testing::Test {
protected:
    testing_support::PackageState state;
    engine::Engine e;
    PackageDriver& driver = e.CreateObject("AdsManager").AddComponent<PackageDriver>();
    engine::LogCapture log;
};

// Same fixture under a second suite name, for the tests that start threads of their own.
class ThreadDispatcherThreads : public DispatcherTest {};

TEST_F(ThreadDispatcherThreads, EveryPostRunsOnceOnTheMainThreadInEachPostersOrder) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 100'000;
    const std::thread::id mainThread = std::this_thread::get_id();
    // Touched only by the actions: a race here means an action ran off the main thread.
    std::vector<int> lastSeen(kThreads, -1);
    // Plain integers are enough, since the actions that change them are meant to run on the main
    // thread alone.
    long long ran = 0, offMain = 0, outOfOrder = 0;

    std::atomic<int> finishedPosters{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                ThreadDispatcher::Enqueue([&, t, i] {
                    if (std::this_thread::get_id() != mainThread) ++offMain;
                    if (lastSeen[t] != i - 1) ++outOfOrder;
                    lastSeen[t] = i;
                    ++ran;
                });
            // Raised only after this poster's last Enqueue, so once the main loop reads 8, all
            // 800,000 posts are in the queue or already run.
            ++finishedPosters;
        });
    // Drain frame by frame while the posters run, then one last frame for what came after a drain.
    while (finishedPosters.load() < kThreads) e.Tick();
    for (auto& p : posters) p.join();
    // Must come before the checks and before the locals go out of scope, as actions still queued
    // hold references to them.
    e.Tick();

    EXPECT_EQ(ran, static_cast<long long>(kThreads) * kPerThread);
    EXPECT_EQ(offMain, 0);
    EXPECT_EQ(outOfOrder, 0);
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(lastSeen[t], kPerThread - 1);
    EXPECT_TRUE(ThreadDispatcher::IsEmpty());
}

TEST_F(ThreadDispatcherThreads, ThreePostsFromABackgroundThreadRunInTheNextDrainInOrder) {
    std::vector<int> order;
    std::thread([&] {
        // The join below ends the thread before the first check, so the queue holds all three
        // posts and an empty order shows that Enqueue itself runs nothing.
        for (int i = 1; i <= 3; ++i) ThreadDispatcher::Enqueue([&order, i] { order.push_back(i); });
    }).join();
    EXPECT_FALSE(ThreadDispatcher::IsEmpty());
    EXPECT_TRUE(order.empty());
    e.Tick();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(ThreadDispatcher::IsEmpty());
}

TEST_F(DispatcherTest, AThrowingActionIsLoggedOnlyWithUseLogsAndTheNextStillRuns) {
    for (bool useLogs : {false, true}) {
        SCOPED_TRACE(useLogs ? "UseLogs on" : "UseLogs off");
        testing_support::SetUseLogs(e, useLogs);
        // Starts each round with no lines, so the count of 1 belongs to the round with UseLogs on.
        log.Clear();
        bool nextRan = false;
        ThreadDispatcher::Enqueue([] { throw std::runtime_error("ad callback failed"); });
        ThreadDispatcher::Enqueue([&] { nextRan = true; });
        e.Tick();
        EXPECT_TRUE(nextRan);
        if (useLogs) {
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
            EXPECT_EQ(log.Lines()[0].text,
                      "[Dispatcher] Exception > Message : ad callback failed, StackTrace : ");
        } else {
            EXPECT_TRUE(log.Lines().empty());
        }
    }
}

TEST_F(DispatcherTest, EmptyActionsAreSkippedAndPostsFromAnActionRunInTheSameDrain) {
    std::vector<std::string> order;
    ThreadDispatcher::Enqueue(nullptr);
    ThreadDispatcher::Enqueue([&] {
        order.push_back("parent");
        ThreadDispatcher::Enqueue([&] { order.push_back("child"); });
    });
    ThreadDispatcher::Enqueue([&] { order.push_back("sibling"); });
    driver.dispatcher.ExecuteEvents();
    // A post made during a drain goes to the back of the queue, so child runs after sibling, yet
    // still within the same ExecuteEvents call.
    EXPECT_EQ(order, (std::vector<std::string>{"parent", "sibling", "child"}));
    EXPECT_TRUE(ThreadDispatcher::IsEmpty());
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
