/*
 * Turns a few numbers into deferred clips. Each builder works out the sample count at once and
 * gives AudioClip::Deferred a lambda that fills the samples later, possibly on another thread. The
 * lambdas therefore capture by value and use only their captures and locals. Each run of a noise
 * lambda creates its own NoiseSource from the same seed, which keeps the result repeatable.
 */
#include "content/SynthClips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace content::synth {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kFadeSeconds = 0.005f;

// Rounds down: 0.005 s at 44.1 kHz gives 220 samples. `seconds` must not be negative, since the
// builders convert the count to size_t.
int SampleCount(float seconds) {
    return static_cast<int>(seconds * static_cast<float>(engine::AudioClip::kFrequency));
}

// Linear fade-in and fade-out over a few milliseconds so clips start and end without a click.
float Envelope(int i, int n) {
    int fade = std::max(1, SampleCount(kFadeSeconds));
    // The first and last samples are exactly 0, and sample 110 of a 220-sample fade is at 0.5. A
    // clip shorter than two fades never reaches full level.
    return std::min({1.f, static_cast<float>(i) / static_cast<float>(fade),
                     static_cast<float>(n - 1 - i) / static_cast<float>(fade)});
}

struct NoiseSource {
    uint32_t state = 0x12345678u;
    float Next() {  // white noise in [-1, 1]
        // Relies on unsigned 32-bit wrap-around, which is well defined. The upper 24 bits, divided
        // by 2^23, give 0 up to just under 2, then shifted down by 1.
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.f;
    }
};

}  // namespace

Clip Sweep(std::string name, float fromHz, float toHz, float seconds, float volume) {
    int n = SampleCount(seconds);
    return engine::AudioClip::Deferred(std::move(name), static_cast<size_t>(n), [=] {
        std::vector<float> samples(static_cast<size_t>(n));
        float phase = 0.f;
        for (int i = 0; i < n; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(n);
            // Adds up the phase step by step because the pitch changes: a sweep from 200 to 400 Hz
            // passes 300 Hz halfway. Multiplying the current pitch by the elapsed time would sweep
            // twice as far.
            phase +=
                kTwoPi * (fromHz + (toHz - fromHz) * t) / static_cast<float>(engine::AudioClip::kFrequency);
            samples[static_cast<size_t>(i)] = volume * Envelope(i, n) * std::sin(phase);
        }
        return samples;
    });
}

Clip Noise(std::string name, float seconds, float cutoff, float volume) {
    int n = SampleCount(seconds);
    return engine::AudioClip::Deferred(std::move(name), static_cast<size_t>(n), [=] {
        std::vector<float> samples(static_cast<size_t>(n));
        NoiseSource noise;
        float low = 0.f;
        for (int i = 0; i < n; ++i) {
            // Moves `low` by the share `cutoff` towards the new noise value: 0 stays silent, 1
            // passes the noise unchanged, and values between keep it within [-1, 1].
            low += cutoff * (noise.Next() - low);
            float decay = 1.f - static_cast<float>(i) / static_cast<float>(n);
            samples[static_cast<size_t>(i)] = volume * Envelope(i, n) * decay * low;
        }
        return samples;
    });
}

Clip Steps(std::string name, int steps, float seconds, float volume) {
    int n = SampleCount(seconds);
    return engine::AudioClip::Deferred(std::move(name), static_cast<size_t>(n), [=] {
        std::vector<float> samples(static_cast<size_t>(n), 0.f);
        NoiseSource noise;
        // One second with 4 steps gives a period of 11025 samples. Capping the tick at the period
        // keeps ticks from overlapping and writes inside the buffer; zero steps leave silence.
        int period = n / std::max(1, steps);
        int tick = std::min(period, SampleCount(0.04f));
        for (int s = 0; s < steps; ++s) {
            // Each tick's filter starts from rest, while the noise runs on, so the ticks differ
            // from one another.
            float low = 0.f;
            for (int i = 0; i < tick; ++i) {
                low += 0.2f * (noise.Next() - low);
                float decay = 1.f - static_cast<float>(i) / static_cast<float>(tick);
                samples[static_cast<size_t>(s * period + i)] = volume * decay * low;
            }
        }
        return samples;
    });
}

}  // namespace content::synth
