/*
 * Feeds synthetic signals sample by sample through Limiter and checks its output and gain. The
 * limiter delays its output by latency() samples, so Limit adds as many zeros to flush the tail,
 * and output i + latency() belongs to input i. Tests build their own limiter because its gain and
 * delay carry over from sample to sample. Together they bound it from both sides: loud signals
 * stay under the ceiling, yet nothing is turned down much more than needed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Limiter.h"

using engine::Limiter;

namespace {

constexpr int kRate = 48000;
constexpr float kCeiling = 0.8f;

// The result is longer than the input by latency() samples, and the limiter keeps its state
// afterwards.
std::vector<float> Limit(Limiter& limiter, const std::vector<float>& in) {
    std::vector<float> out;
    for (float x : in) out.push_back(limiter.Process(x));
    for (int k = 0; k < limiter.latency(); ++k) out.push_back(limiter.Process(0.f));
    return out;
}

std::vector<float> Make(int n, const std::function<float(int)>& f) {
    std::vector<float> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = f(i);
    return v;
}

TEST(LimiterTest, NoSignalEverLeavesAboveTheCeiling) {
    struct Case {
        const char* name;
        std::vector<float> signal;
    };
    // The bursts are 40 samples long and start every 3000, or 62.5 ms, so the gain cannot recover
    // within the 0.1 s release. The ramp flips its sign at every sample and ends near 9599 / 320 =
    // 30.
    const Case cases[] = {
        {"loud sine", Make(9600, [](int i) { return 4.f * std::sin(0.07f * static_cast<float>(i)); })},
        {"single full-scale click in silence", Make(4800, [](int i) { return i == 2000 ? 1.f : 0.f; })},
        {"square at +20 dB", Make(9600, [](int i) { return (i / 37) % 2 ? 8.f : -8.f; })},
        {"bursts closer than the release", Make(24000, [](int i) { return (i % 3000) < 40 ? 3.f : 0.1f; })},
        {"ramp from quiet to 30x",
         Make(9600, [](int i) { return static_cast<float>(i) / 320.f * ((i % 2) ? 1.f : -1.f); })},
    };
    for (const Case& c : cases) {
        Limiter limiter(kCeiling, 72, 0.1f, kRate);
        float peak = 0.f;
        for (float y : Limit(limiter, c.signal)) peak = std::max(peak, std::abs(y));
        EXPECT_LE(peak, kCeiling) << c.name;
        // Without a lower bound a limiter that put out silence would pass.
        EXPECT_GT(peak, 0.5f * kCeiling) << c.name << ": limited far more than needed";
    }
}

TEST(LimiterTest, QuietSignalPassesUntouchedOnlyDelayed) {
    Limiter limiter(kCeiling, 72, 0.1f, kRate);
    auto in = Make(4800, [](int i) { return 0.7f * std::sin(0.01f * static_cast<float>(i)); });
    auto out = Limit(limiter, in);
    ASSERT_EQ(limiter.latency(), 72 + Limiter::kDetectorAhead);
    // Exact equality, not nearness: a peak of 0.7 is below the 0.8 ceiling, so the gain must be
    // exactly 1.
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ(out[i + static_cast<size_t>(limiter.latency())], in[i]) << i;
}

TEST(LimiterTest, GainDipsBeforeAPeakAndRecoversAfterIt) {
    Limiter limiter(kCeiling, 72, 0.05f, kRate);
    // A steady quiet tone with one loud sample: the gain eases down over the look-ahead (no step
    // larger than the whole dip shared over it) and is back near 1 a few release times later.
    std::vector<float> gains;
    for (int i = 0; i < 24000; ++i) {
        float x = i == 1000 ? 2.f : 0.3f;
        limiter.Process(x);
        gains.push_back(limiter.gain());
    }
    float lowest = 1.f, largestStep = 0.f;
    for (size_t i = 1; i < gains.size(); ++i) {
        lowest = std::min(lowest, gains[i]);
        largestStep = std::max(largestStep, std::abs(gains[i] - gains[i - 1]));
    }
    // The peak of 2 needs a gain of 0.8 / 2 = 0.4. That dip of 0.6 spread over 72 samples allows
    // about 0.0083 per step, plus 1% for rounding.
    EXPECT_NEAR(lowest, kCeiling / 2.f, 1e-3f);
    EXPECT_LT(largestStep, (1.f - lowest) / 72.f * 1.01f);
    // About 23000 samples follow the peak, 0.48 s or more than nine release times of 0.05 s.
    EXPECT_GT(gains.back(), 0.99f);
}

// A quarter-rate sine sampled 45 degrees off its crests: every sample is at 0.707 of the true
// peak. Judged by its samples alone it would leave 3 dB over the ceiling between them.
TEST(LimiterTest, PeaksBetweenSamplesAreHeldUnderTheCeilingToo) {
    Limiter limiter(kCeiling, 72, 0.1f, kRate);
    auto in =
        Make(9600, [](int i) { return 2.f * std::sin(1.5707963f * static_cast<float>(i) + 0.7853982f); });
    auto out = Limit(limiter, in);
    float samplePeak = 0.f;
    // Leaves out the start, where the gain still settles, and the end, where the flushed zeros
    // would come in.
    for (size_t i = 2000; i < 9000; ++i) samplePeak = std::max(samplePeak, std::abs(out[i]));
    float truePeak = samplePeak / 0.70710678f;
    EXPECT_LE(truePeak, kCeiling * 1.02f);
    EXPECT_GE(truePeak, kCeiling * 0.9f);
}

}  // namespace
