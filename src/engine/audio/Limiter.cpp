/*
 * Keeps a signal under a ceiling by lowering the gain before a peak comes out. For every input
 * sample, Process estimates the peak, derives the gain it needs, holds the lowest recent need,
 * lets the gain recover slowly, and averages it into a smooth ramp. The audio waits in a delay
 * line meanwhile. State carries over between calls, so one instance serves one continuous stream.
 */
#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

Limiter::Limiter(float ceiling, int lookAhead, float releaseSeconds, int sampleRate)
    : ceiling_(ceiling),
      lookAhead_(std::max(1, lookAhead)),
      releaseCoef_(1.f - std::exp(-1.f / (std::max(1e-4f, releaseSeconds) * static_cast<float>(sampleRate)))),
      window_(static_cast<size_t>(lookAhead_) + 1),
      box_(static_cast<size_t>(lookAhead_), 1.f),
      delay_(static_cast<size_t>(lookAhead_), 0.f),
      sum_(static_cast<double>(lookAhead_)) {
    // Hann-windowed sinc taps for the points 1/4, 2/4 and 3/4 of the way to the next sample,
    // each phase normalised so a constant passes unchanged.
    constexpr float kPi = 3.14159265f;
    for (int phase = 0; phase < 3; ++phase) {
        float d = static_cast<float>(phase + 1) / 4.f, sum = 0.f;
        for (int k = 0; k < kTaps; ++k) {
            float x = d - static_cast<float>(k - (kTaps / 2 - 1));
            // x is never zero, because d is a fraction and the rest is whole, so the division is
            // defined.
            float sinc = std::sin(kPi * x) / (kPi * x);
            float window = 0.5f * (1.f + std::cos(kPi * x / static_cast<float>(kDetectorAhead)));
            taps_[phase][k] = sinc * window;
            sum += taps_[phase][k];
        }
        for (float& t : taps_[phase]) t /= sum;
    }
}

// Takes the largest of the judged sample and three interpolated points after it, since the
// waveform can rise higher between samples.
float Limiter::Peak() const {
    float peak = std::abs(history_[kTaps / 2 - 1]);
    for (const auto& taps : taps_) {
        float v = 0.f;
        for (int k = 0; k < kTaps; ++k) v += taps[k] * history_[k];
        peak = std::max(peak, std::abs(v));
    }
    return peak;
}

float Limiter::Process(float x) {
    for (int k = 0; k + 1 < kTaps; ++k) history_[k] = history_[k + 1];
    history_[kTaps - 1] = x;
    float magnitude = Peak();
    // With a ceiling of 0.5, a peak of 0.8 needs a gain of 0.625.
    float need = magnitude > ceiling_ ? ceiling_ / magnitude : 1.f;

    // Sliding minimum over the last lookAhead + 1 needs.
    const size_t capacity = window_.size();
    auto back = [&] { return (head_ + count_ - 1) % capacity; };
    while (count_ > 0 && window_[head_].at <= n_ - static_cast<long long>(capacity)) {
        head_ = (head_ + 1) % capacity;
        --count_;
    }
    while (count_ > 0 && window_[back()].gain >= need) --count_;
    // Gains rise from head to back, so the head is the minimum. After needs 0.9, 0.6 and 0.8, the
    // 0.6 has removed the 0.9 and the 0.8 waits behind it. Dropping expired entries first
    // guarantees a free slot.
    window_[(head_ + count_) % capacity] = {need, n_};
    ++count_;
    float held = window_[head_].gain;
    ++n_;

    // Falls to the held gain at once, but climbs back only by a fixed share of the remaining
    // distance to 1.
    released_ = std::min(held, released_ + (1.f - released_) * releaseCoef_);

    // A running sum avoids adding up the whole box for each sample. By the time a peak leaves the
    // delay, all lookAhead_ averaged gains are at or below its need.
    sum_ += static_cast<double>(released_) - static_cast<double>(box_[pos_]);
    box_[pos_] = released_;
    gain_ = std::min(1.f, static_cast<float>(sum_ / static_cast<double>(lookAhead_)));
    // The judged sample (kDetectorAhead behind x) leaves lookAhead samples later.
    float delayed = delay_[pos_];
    // Must follow the read above, which takes the sample stored in this slot lookAhead_ calls ago.
    delay_[pos_] = history_[kTaps / 2 - 1];
    pos_ = (pos_ + 1) % static_cast<size_t>(lookAhead_);
    return std::clamp(delayed * gain_, -ceiling_, ceiling_);
}

}  // namespace engine
