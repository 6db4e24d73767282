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
      sum_(static_cast<double>(lookAhead_)) {}

float Limiter::Process(float x) {
    float magnitude = std::abs(x);
    float need = magnitude > ceiling_ ? ceiling_ / magnitude : 1.f;

    // Sliding minimum over the last lookAhead + 1 needs.
    const size_t capacity = window_.size();
    auto back = [&] { return (head_ + count_ - 1) % capacity; };
    while (count_ > 0 && window_[head_].at <= n_ - static_cast<long long>(capacity)) {
        head_ = (head_ + 1) % capacity;
        --count_;
    }
    while (count_ > 0 && window_[back()].gain >= need) --count_;
    window_[(head_ + count_) % capacity] = {need, n_};
    ++count_;
    float held = window_[head_].gain;
    ++n_;

    released_ = std::min(held, released_ + (1.f - released_) * releaseCoef_);

    sum_ += static_cast<double>(released_) - static_cast<double>(box_[pos_]);
    box_[pos_] = released_;
    gain_ = std::min(1.f, static_cast<float>(sum_ / static_cast<double>(lookAhead_)));
    float delayed = delay_[pos_];
    delay_[pos_] = x;
    pos_ = (pos_ + 1) % static_cast<size_t>(lookAhead_);
    return std::clamp(delayed * gain_, -ceiling_, ceiling_);
}

}  // namespace engine
