/*
 * Builds clips from a maker function and checks when that function runs. A deferred clip takes its
 * sample count up front, so its length can be read while no samples exist; the first call to
 * Samples() runs the maker and later calls reuse the result. The count promised wins over what the
 * maker returns. The last test shares one clip between two threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/present/AudioClip.h"

using engine::AudioClip;

namespace {

TEST(AudioClipTest, ADeferredClipKnowsItsLengthAndIsMadeOnceOnFirstNeed) {
    int made = 0;
    auto clip = AudioClip::Deferred("tone", 22050, [&] {
        ++made;
        return std::vector<float>(22050, 0.25f);
    });
    // 22050 samples lasting half a second mean 44100 samples per second. The length comes from the
    // promised count, so asking for it must leave the maker unrun.
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_FALSE(clip->made());
    EXPECT_EQ(made, 0);
    EXPECT_EQ(clip->Samples().size(), 22050u);
    EXPECT_EQ(clip->Samples()[100], 0.25f);
    EXPECT_TRUE(clip->made());
    EXPECT_EQ(made, 1);
}

TEST(AudioClipTest, AMakerThatMissesTheLengthIsPaddedOrCutAndLogged) {
    for (size_t given : {100u, 300u}) {
        engine::LogCapture log;
        auto clip = AudioClip::Deferred("odd", 200, [=] { return std::vector<float>(given, 1.f); });
        ASSERT_EQ(clip->Samples().size(), 200u) << given;
        // With 100 given, samples 100 to 199 are filled with silence, so the last one is 0. With
        // 300 given, the tail is cut and the last one kept is still 1.
        EXPECT_EQ(clip->Samples().back(), given < 200 ? 0.f : 1.f);
        EXPECT_EQ(log.Count("made"), 1u);
    }
}

// A worker making the clip and the game thread asking for it at once: it is made once and both
// see the same samples.
TEST(AudioClipThreads, MakingIsSharedBetweenAWorkerAndThePlayer) {
    for (int round = 0; round < 50; ++round) {
        std::atomic<int> made{0};
        auto clip = AudioClip::Deferred("music", 4096, [&] {
            ++made;
            return std::vector<float>(4096, 0.5f);
        });
        std::thread worker([&] { clip->Samples(); });
        // This thread does not ask for samples until made() turns true, so the worker is the one
        // that runs the maker. From then on the samples must be readable here, even before the
        // join.
        while (!clip->made()) {
        }
        const std::vector<float>& samples = clip->Samples();
        worker.join();
        EXPECT_EQ(samples[4095], 0.5f);
        EXPECT_EQ(made.load(), 1);
    }
}

}  // namespace
