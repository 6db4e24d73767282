/*
 * Checks delayed calls frame by frame: which clock an entry counts on, the order of entries due
 * together, and what happens when an action adds entries or throws. The fixture attaches a
 * PackageDriver, whose LateUpdate runs the delayed calls and then the main-thread queue, so one
 * tick is one pass over both. The actions write to ran, and the frame counts rest on frames of
 * 1/60 s.
 */
#include "monetization/MethodInvoker.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "monetization/PackageDriver.h"
#include "monetization/ThreadDispatcher.h"

namespace {

using coinlume::MethodInvoker;
using coinlume::ThreadDispatcher;

class InvokerTest : public ::testing::Test {
protected:
    // Declared before the engine, so it resets the class-wide lists before the engine exists and
    // again after it is gone; entries still waiting would otherwise reach into the next test.
    testing_support::PackageState state;
    engine::Engine e;  // 1/60 s real frames
    testing_support::PackageDriver& driver =
        e.CreateObject("AdsManager").AddComponent<testing_support::PackageDriver>();
    engine::LogCapture log;
    std::vector<std::string> ran;
};

TEST_F(InvokerTest, RealTimeEntriesRunWhileTheTimeScaleIsZeroAndGameTimeEntriesWait) {
    e.SetTimeScale(0.f);
    MethodInvoker::InvokeDelayed([&] { ran.push_back("real"); }, 1.f, true);
    MethodInvoker::InvokeDelayed([&] { ran.push_back("game"); }, 0.5f, false);
    // 59 frames are 0.983 s, just short of the 1 s delay; two more make 1.017 s, which leaves room
    // for rounding.
    e.RunFrames(59);
    EXPECT_TRUE(ran.empty());
    e.RunFrames(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"real"}));
    e.RunFrames(600);
    EXPECT_EQ(ran.size(), 1u) << "game time stands still at time scale 0";
    e.SetTimeScale(1.f);
    e.RunFrames(31);
    EXPECT_EQ(ran, (std::vector<std::string>{"real", "game"}));
    EXPECT_EQ(MethodInvoker::Count(), 0);
}

TEST_F(InvokerTest, EntriesDueTogetherRunInSchedulingOrderAndLeaveTheList) {
    // 0.045 s and 0.04 s both run out on the third frame, at 0.05 s; a has the longer delay but
    // was scheduled first, so it runs before c.
    MethodInvoker::InvokeDelayed([&] { ran.push_back("a"); }, 0.045f, true);
    MethodInvoker::InvokeDelayed([&] { ran.push_back("later"); }, 10.f, true);
    MethodInvoker::InvokeDelayed([&] { ran.push_back("b"); }, 0.f, false);
    MethodInvoker::InvokeDelayed([&] { ran.push_back("c"); }, 0.04f, true);
    e.RunFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"b"}));
    e.RunFrames(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(MethodInvoker::Count(), 1);
}

TEST_F(InvokerTest, AnEntryAddedByADueActionCountsDownInTheSamePass) {
    MethodInvoker::InvokeDelayed(
        [&] {
            ran.push_back("first");
            // The running pass takes its 1/60 s, about 0.0167, off new entries too: 0.01 is used
            // up at once, while 0.025 keeps about 0.008 for the next frame.
            MethodInvoker::InvokeDelayed([&] { ran.push_back("added, due now"); }, 0.01f, true);
            MethodInvoker::InvokeDelayed([&] { ran.push_back("added, due next frame"); }, 0.025f, true);
        },
        0.f, true);
    e.Tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "added, due now"}));
    e.Tick();
    EXPECT_EQ(ran.back(), "added, due next frame");
}

TEST_F(InvokerTest, AnActionMayScheduleManyEntriesWhileItRuns) {
    // The list grows (and moves its storage) while the running action's own entry is in it.
    int count = 0;
    MethodInvoker::InvokeDelayed(
        [&] {
            for (int i = 0; i < 50; ++i) MethodInvoker::InvokeDelayed([&] { ++count; }, 1.f, true);
            ran.push_back("scheduler");
        },
        0.f, true);
    e.RunFrames(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"scheduler"}));
    // The scheduler's own entry is gone, so these 50 are the ones it added.
    EXPECT_EQ(MethodInvoker::Count(), 50);
    e.RunFrames(61);
    EXPECT_EQ(count, 50);
}

TEST_F(InvokerTest, AThrowingEntryIsRemovedAndLoggedAndThePassGoesOn) {
    MethodInvoker::InvokeDelayed([] { throw std::runtime_error("restore failed"); }, 0.f, true);
    MethodInvoker::InvokeDelayed([&] { ran.push_back("next"); }, 0.f, true);
    ThreadDispatcher::Enqueue([&] { ran.push_back("queued event"); });
    e.Tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"next", "queued event"}));
    EXPECT_EQ(MethodInvoker::Count(), 0);
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("restore failed"));
    e.RunFrames(3);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << "a failed entry never runs again";
}

TEST_F(InvokerTest, PostsFromADelayedActionRunInTheSameFrame) {
    // The post makes it into this frame because the driver drains the dispatcher after the delayed
    // calls.
    MethodInvoker::InvokeDelayed([&] { ThreadDispatcher::Enqueue([&] { ran.push_back("posted"); }); }, 0.f,
                                 true);
    e.Tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"posted"}));
}

}  // namespace
