// Fetch-complete listeners: removing one stops only that one.
#include <gtest/gtest.h>

#include "services/FirebaseRemote.h"
#include "services/ServicesFixture.h"

namespace {

using coinlume::FirebaseInitializer;
using coinlume::FirebaseRemote;

class RemoteListenersTest : public testing_support::ServicesTest {
protected:
    void StartFirebase() {
        FirebaseInitializer::Initialize([this] { ++completions; });
        ASSERT_TRUE(RunUntil([this] { return completions > 0; }));
        e.RunFrames(60);
    }
    int completions = 0;
};

TEST_F(RemoteListenersTest, RemovingOneListenerLeavesTheOthers) {
    int calls[4] = {};
    int ids[4];
    // k is captured by value, so each listener keeps its own slot in calls after the loop has
    // moved on.
    for (int k = 0; k < 4; ++k)
        ids[k] = FirebaseRemote::AddFetchCompleteListener([&calls, k] { ++calls[k]; });
    // Ids have to differ pairwise, or removing ids[1] could take another listener with it.
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) EXPECT_NE(ids[a], ids[b]);
    FirebaseRemote::RemoveFetchCompleteListener(ids[1]);
    FirebaseRemote::RemoveFetchCompleteListener(ids[1]);  // twice: nothing more goes
    FirebaseRemote::RemoveFetchCompleteListener(-5);      // unknown: nothing goes
    // All removals come before the one fetch, so 1 means still registered and 0 means removed.
    StartFirebase();
    EXPECT_EQ(calls[0], 1);
    EXPECT_EQ(calls[1], 0);
    EXPECT_EQ(calls[2], 1);
    EXPECT_EQ(calls[3], 1);
}

}  // namespace
