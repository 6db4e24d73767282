/*
 * Checks how a TaskCompletionSource passes its outcome to its task: completing the source changes
 * the task's state at once, while continuations go through the engine's platform queue and run in
 * the next Tick. Result throws std::logic_error while the task is pending and after it has
 * faulted.
 */
#include "sdk/firebase/Task.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

TEST(FirebaseTask, ContinuationsRunOnTheNextPlatformStepWhetherAttachedBeforeOrAfterCompletion) {
    engine::Engine e;
    firebase::TaskCompletionSource<int> source(e.platformQueue());
    std::vector<std::string> seen;
    // One continuation is attached before the completion and one after it; both wait for the same
    // Tick and run in the order attached.
    source.task().ContinueWithOnMainThread(
        [&](const firebase::Task<int>& t) { seen.push_back("before " + std::to_string(t.Result())); });
    source.SetResult(7);
    source.task().ContinueWithOnMainThread(
        [&](const firebase::Task<int>& t) { seen.push_back("after " + std::to_string(t.Result())); });
    EXPECT_TRUE(seen.empty()) << "continuations never run inside SetResult or ContinueWithOnMainThread";
    e.Tick();
    EXPECT_EQ(seen, (std::vector<std::string>{"before 7", "after 7"}));
    source.SetResult(8);  // a second completion is ignored
    e.Tick();
    EXPECT_EQ(seen.size(), 2u);
}

TEST(FirebaseTask, StatesAndTheirReadings) {
    engine::Engine e;
    firebase::TaskCompletionSource<int> pending(e.platformQueue()), faulted(e.platformQueue());
    firebase::TaskCompletionSource<void> canceled(e.platformQueue());
    EXPECT_FALSE(pending.task().IsCompleted());
    EXPECT_THROW((void)pending.task().Result(), std::logic_error);

    faulted.SetException("no network");
    EXPECT_TRUE(faulted.task().IsCompleted());
    EXPECT_TRUE(faulted.task().IsFaulted());
    EXPECT_FALSE(faulted.task().IsCompletedSuccessfully());
    EXPECT_EQ(faulted.task().Exception(), "no network");
    EXPECT_THROW((void)faulted.task().Result(), std::logic_error);

    canceled.SetCanceled();
    EXPECT_TRUE(canceled.task().IsCompleted());
    EXPECT_TRUE(canceled.task().IsCanceled());

    // A default-constructed task has no source that could complete it. The Tick below gives a
    // wrongly queued continuation the chance to run and fail the test.
    firebase::Task<int> empty;
    EXPECT_FALSE(empty.IsCompleted());
    empty.ContinueWithOnMainThread(
        [](const firebase::Task<int>&) { FAIL() << "an empty task never continues"; });
    e.Tick();
}

}  // namespace
