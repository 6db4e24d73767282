/*
 * Drives Mixer directly, without an engine or a device: voices are started with Play, and Render
 * then advances them by exactly the frames asked for. That makes timing countable, so a test can
 * stop just before a clip ends and step over it. Mixed sound passes a fixed headroom gain and a
 * limiter, so expected samples are scaled by kHeadroom and shifted by Latency. The last test
 * renders on a second thread while voices are changed on the first.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/audio/Mixer.h"

using namespace engine;

namespace {

// Decibels to factors: -1 dB is about 0.891 and -2 dB about 0.794.
const float kHeadroom = std::pow(10.f, -1.f / 20.f);
const float kCeiling = std::pow(10.f, -2.f / 20.f);

std::vector<float> Sine(size_t frames, float amplitude, float cyclesPerSample = 0.01f) {
    std::vector<float> v(frames);
    for (size_t i = 0; i < frames; ++i)
        v[i] = amplitude * std::sin(6.2831853f * cyclesPerSample * static_cast<float>(i));
    return v;
}

// The address of the vector serves as the clip's identity. Callers keep the vector alive for as
// long as the voice may be mixed.
PcmView View(const std::vector<float>& samples, int rate = Mixer::kSampleRate) {
    return {samples, rate, &samples};
}

// Renders `frames` stereo frames and returns the left channel (checking it equals the right).
std::vector<int16_t> Render(Mixer& mixer, size_t frames) {
    // Stereo is interleaved: frame f sits at 2f and 2f + 1.
    std::vector<int16_t> out(frames * 2);
    mixer.Render(out);
    std::vector<int16_t> left(frames);
    for (size_t f = 0; f < frames; ++f) {
        EXPECT_EQ(out[2 * f], out[2 * f + 1]);
        left[f] = out[2 * f];
    }
    return left;
}

// The delay from a clip sample to its output frame: the look-ahead in whole samples plus what the
// limiter's detector needs.
int Latency(const Mixer& mixer) {
    return static_cast<int>(std::lround(mixer.bus().lookAheadSeconds * Mixer::kSampleRate)) +
           Limiter::kDetectorAhead;
}

TEST(MixerTest, EachVoiceKeepsItsVolumeAndTheSumIsLinearBelowTheCeiling) {
    Mixer mixer;
    // The sum peaks at no more than 0.6 * 0.5 + 0.5 * 0.25 = 0.425, well below the ceiling, so the
    // limiter must leave it alone.
    auto a = Sine(4800, 0.6f), b = Sine(4800, 0.5f, 0.003f);
    mixer.Play(View(a), 0.5f, false);
    mixer.Play(View(b), 0.25f, false);
    auto out = Render(mixer, 4800);
    int lag = Latency(mixer);
    for (size_t i = 0; i + static_cast<size_t>(lag) < out.size(); ++i) {
        float expected = (a[i] * 0.5f + b[i] * 0.25f) * kHeadroom * 32767.f;
        ASSERT_NEAR(out[i + static_cast<size_t>(lag)], expected, 1.01f) << i;
    }
}

TEST(MixerTest, NoPileOfFullVolumeVoicesReachesFullScale) {
    Mixer mixer;
    std::vector<std::vector<float>> clips;
    for (int k = 0; k < Mixer::kVoices; ++k)
        clips.push_back(Sine(9600, 1.f, 0.001f * static_cast<float>(k + 1)));
    for (const auto& c : clips) ASSERT_GE(mixer.Play(View(c), 1.f, true), 0);
    auto out = Render(mixer, 48000);
    int peak = 0;
    for (int16_t s : out) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // The ceiling is about 26028 of 32767.
    EXPECT_LE(peak, static_cast<int>(std::lround(kCeiling * 32767.f)));
    EXPECT_GT(peak, 20000) << "the limiter held the level, it did not drown it";
}

TEST(MixerTest, OneShotsEndLoopsGoOnStopAndPauseAreHeard) {
    Mixer mixer;
    auto clip = Sine(1000, 0.5f);
    VoiceId shot = mixer.Play(View(clip), 1.f, false);
    VoiceId loop = mixer.Play(View(clip), 1.f, true);
    // One frame of the 1000 is left, so the one-shot still plays; the next ten frames run past its
    // end.
    Render(mixer, 999);
    EXPECT_TRUE(mixer.IsPlaying(shot));
    Render(mixer, 10);
    EXPECT_FALSE(mixer.IsPlaying(shot)) << "ended by itself";
    EXPECT_TRUE(mixer.IsPlaying(loop));

    // Paused: silence, and the voice resumes where it held.
    mixer.Stop(shot);  // stale: nothing happens
    mixer.SetPaused(loop, true);
    // Long enough for the sound still delayed in the limiter to drain before the last sample is
    // checked.
    auto paused = Render(mixer, 2000);
    EXPECT_EQ(paused.back(), 0);
    EXPECT_TRUE(mixer.IsPlaying(loop)) << "a paused voice still plays";
    mixer.SetPaused(loop, false);
    mixer.Stop(loop);
    EXPECT_FALSE(mixer.IsPlaying(loop));
    auto after = Render(mixer, 500);
    EXPECT_EQ(after.back(), 0);

    // A slot is reused with a new id; the old id controls nothing.
    VoiceId next = mixer.Play(View(clip), 1.f, true);
    EXPECT_NE(next, loop);
    mixer.Stop(loop);
    EXPECT_TRUE(mixer.IsPlaying(next));
    EXPECT_FALSE(mixer.IsPlaying(-1));
    // An empty clip is refused with -1, the same answer as for a full table.
    EXPECT_EQ(mixer.Play(PcmView{}, 1.f, false), -1);
}

TEST(MixerTest, AClipAt44100HzLastsItsLengthAt48000) {
    Mixer mixer;
    std::vector<float> second(44100, 0.25f);
    VoiceId v = mixer.Play(View(second, 44100), 1.f, false);
    // 44100 samples at 44100 Hz fill 48000 output frames. After 47990 the voice must still play,
    // after 48010 it must be over.
    Render(mixer, 47990);
    EXPECT_TRUE(mixer.IsPlaying(v));
    Render(mixer, 20);
    EXPECT_FALSE(mixer.IsPlaying(v));
}

TEST(MixerTest, VolumeChangesGlideInsteadOfStepping) {
    Mixer mixer;
    // A constant signal, so a difference between neighbouring output samples can come only from
    // the volume glide.
    std::vector<float> dc(48000, 0.5f);
    VoiceId v = mixer.Play(View(dc), 1.f, true);
    Render(mixer, 1000);
    mixer.SetVolume(v, 0.f);
    auto out = Render(mixer, 1000);
    int largest = 0;
    for (size_t i = 1; i < out.size(); ++i) largest = std::max(largest, std::abs(out[i] - out[i - 1]));
    // A full-scale volume change is shared over kRampSamples steps; the 2 allows for rounding to
    // integers.
    EXPECT_LE(largest, static_cast<int>(0.5f * kHeadroom * 32767.f / Mixer::kRampSamples) + 2);
    EXPECT_EQ(out.back(), 0);
}

TEST(MixerTest, VoicesBeyondTheTableAreRefusedUntilOneEnds) {
    Mixer mixer;
    auto clip = Sine(100, 0.1f);
    for (int k = 0; k < Mixer::kVoices; ++k) ASSERT_GE(mixer.Play(View(clip), 1.f, false), 0);
    EXPECT_EQ(mixer.Play(View(clip), 1.f, false), -1);
    // The clips have 100 frames, so 200 frames end them all and free their slots.
    Render(mixer, 200);
    EXPECT_GE(mixer.Play(View(clip), 1.f, false), 0);
}

// The game thread starts, changes and stops voices while another thread mixes, as SDL's audio
// thread does: ThreadSanitizer checks the hand-over.
TEST(MixerThreads, TheGameThreadDrivesVoicesWhileTheAudioThreadMixes) {
    Mixer mixer;
    auto clip = Sine(300, 0.9f);
    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::vector<int16_t> buffer(512 * 2);
        while (!done.load()) mixer.Render(buffer);
    });
    std::vector<VoiceId> voices;
    for (int round = 0; round < 20000; ++round) {
        // Every fifth voice loops and would never end by itself. When the table is full, Play
        // gives -1 and the round goes on without a new voice.
        VoiceId v = mixer.Play(View(clip), 0.8f, round % 5 == 0);
        if (v >= 0) voices.push_back(v);
        for (VoiceId id : voices) mixer.SetVolume(id, static_cast<float>(round % 10) / 10.f);
        std::erase_if(voices, [&](VoiceId id) { return !mixer.IsPlaying(id); });
        // Stops the oldest voice so that loops and paused voices do not pile up until the table is
        // full.
        if (voices.size() > 20) {
            mixer.Stop(voices.front());
            voices.erase(voices.begin());
        }
        // Multiples of 14 pause the newest voice, the other multiples of 7 resume it.
        if (round % 7 == 0 && !voices.empty()) mixer.SetPaused(voices.back(), round % 14 == 0);
    }
    // One-shots end on the audio thread and the game thread sees it.
    for (VoiceId id : voices) mixer.Stop(id);
    VoiceId last = mixer.Play(View(clip), 1.f, false);
    while (mixer.IsPlaying(last)) std::this_thread::yield();
    // Must come before join, since the audio thread leaves its loop only on this flag.
    done = true;
    audio.join();
    EXPECT_GT(mixer.framesRendered(), 0);
}

}  // namespace
