/*
 * Plays silent clips on one source and steps the engine by whole frames to see when playback ends.
 * The main clip and the one-shots are tracked apart, yet isPlaying() covers both and Stop() ends
 * both. Sixty frames make one second of audio, so frame counts on either side of a clip's end pin
 * down its length.
 */
#include "engine/present/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/present/AudioListener.h"

using namespace engine;

namespace {

// Only the sample count matters for timing here, so the content is zeros: 0.5 seconds gives half
// of kFrequency samples.
std::shared_ptr<const AudioClip> Clip(const char* name, float seconds) {
    return AudioClip::Create(name,
                             std::vector<float>(static_cast<size_t>(seconds * AudioClip::kFrequency), 0.f));
}

struct AudioSourceTest : ::testing::Test {
    Engine engine;
    // Must stay declared after engine, because members are initialised in that order and the
    // source is created inside the engine.
    AudioSource& source = engine.CreateObject("runner").AddComponent<AudioSource>();
};

TEST_F(AudioSourceTest, OneShotEndsAfterItsLengthAndStopEndsEverything) {
    source.PlayOneShot(Clip("jump", 0.5f), 0.8f);
    ASSERT_TRUE(source.isPlaying());
    EXPECT_FALSE(source.mainClipPlaying());
    EXPECT_EQ(source.oneShots()[0].volumeScale, 0.8f);
    // Half a second is 30 frames. The clip still sounds after 29 and is over after 31, which
    // leaves a frame of slack on both sides.
    engine.RunFrames(29);
    EXPECT_TRUE(source.isPlaying());
    engine.RunFrames(2);
    EXPECT_FALSE(source.isPlaying());

    source.clip = Clip("walk", 1.f);
    source.loop = true;
    source.Play();
    source.PlayOneShot(Clip("land", 1.f));
    source.PlayOneShot(Clip("slip", 1.f));
    engine.RunFrames(120);  // past the length: a loop goes round
    EXPECT_TRUE(source.mainClipPlaying());
    EXPECT_TRUE(source.oneShots().empty());
    source.PlayOneShot(Clip("land", 1.f));
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.oneShots().empty());
}

TEST_F(AudioSourceTest, PlaybackRunsOnRealTimeAndHoldsDuringTheGlobalPause) {
    source.clip = Clip("end", 1.f);
    source.Play();
    engine.SetTimeScale(0.f);  // game time stands still, audio does not
    engine.RunFrames(30);
    EXPECT_NEAR(source.time(), 0.5f, 1e-3f);
    AudioListener::SetPause(true);
    // These 60 frames would run well past the end if the position moved. It holds at 0.5 s
    // instead, so the 31 frames after the pause cover the remaining half second.
    engine.RunFrames(60);
    EXPECT_TRUE(source.isPlaying());
    AudioListener::SetPause(false);
    engine.RunFrames(31);
    EXPECT_FALSE(source.isPlaying());

    source.Play();
    source.gameObject().SetActive(false);  // an inactive source stops
    EXPECT_FALSE(source.isPlaying());
    LogCapture log;
    // Neither call starts anything, and together they log two warnings: one source is inactive,
    // and the one-shot has no clip.
    source.Play();
    source.PlayOneShot(nullptr);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST_F(AudioSourceTest, VolumeIsClamped) {
    // NaN becomes full volume, not silence. It needs its own case, since a NaN compares false with
    // both limits and can slip through a plain clamp.
    const std::pair<float, float> cases[] = {{0.4f, 0.4f}, {-1.f, 0.f}, {3.f, 1.f}, {NAN, 1.f}};
    for (auto [in, expected] : cases) {
        source.SetVolume(in);
        EXPECT_EQ(source.volume(), expected) << in;
    }
}

}  // namespace
