// Continuations posted by SDK threads run on the main thread in posting order; what they post
// while the queue drains waits for the next drain; one that throws is logged and the rest run.
#include "engine/core/PlatformQueue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

TEST(PlatformQueueTest, DrainRunsWhatWasPostedInOrderAndLeavesLaterPostsForTheNext) {
    LogCapture log;
    PlatformQueue q;
    std::vector<std::string> ran;
    EXPECT_TRUE(q.Empty());
    q.Post({});  // nothing to run: ignored
    EXPECT_TRUE(q.Empty());
    q.Post([&] { ran.push_back("a"); });
    q.Post([&] {
        ran.push_back("b");
        q.Post([&] { ran.push_back("posted while draining"); });
    });
    q.Post([] { throw std::runtime_error("sdk callback failed"); });
    q.Post([&] { ran.push_back("c"); });
    EXPECT_FALSE(q.Empty());
    q.Drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(log.Contains("sdk callback failed"));
    EXPECT_FALSE(q.Empty());
    q.Drain();
    EXPECT_EQ(ran.back(), "posted while draining");
    EXPECT_TRUE(q.Empty());
}

TEST(PlatformQueueTest, PostsFromAnotherThreadRunInTheNextFrame) {
    Engine e;
    int ran = 0;
    std::thread sdk([&] { e.platformQueue().Post([&] { ++ran; }); });
    sdk.join();
    EXPECT_EQ(ran, 0);
    e.Tick();
    EXPECT_EQ(ran, 1);
}

}  // namespace
