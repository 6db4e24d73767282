#pragma once
// A look-ahead peak limiter for the master bus: the output never exceeds the ceiling, and the gain
// reduction that a peak needs is reached smoothly over the look-ahead before the peak arrives and
// released slowly after it, so limiting is heard as a brief dip in level rather than a crackle.
//
// Peaks between samples count too: the detector looks at each sample and at three points between it
// and the next, interpolated 4x (a short windowed sinc), so the converted stream's true peak stays
// near the ceiling as well; the detector needs a few samples ahead, which adds to the delay.
//
// How it holds: each sample needs the gain min(1, ceiling / peak). The smallest need over the last
// look-ahead + 1 samples is held, eased back towards 1 at the release rate (never above what is
// held), and averaged over the look-ahead; the signal is delayed by the look-ahead. Every gain in
// the average that reaches a delayed sample is at most that sample's need, so the average is too.
// A final clamp at the ceiling catches the last bits of float rounding.
#include <cstddef>
#include <vector>

namespace engine {

class Limiter {
public:
    // Input samples the detector reads past the one it judges.
    static constexpr int kDetectorAhead = 4;

    // ceiling: largest output magnitude (linear); lookAhead: samples over which the gain eases
    // down before a peak (>= 1).
    Limiter(float ceiling, int lookAhead, float releaseSeconds, int sampleRate);

    // One sample in, the sample from latency() samples ago out, limited.
    float Process(float x);
    int latency() const { return lookAhead_ + kDetectorAhead; }
    float ceiling() const { return ceiling_; }
    // The gain applied to the last output sample (1: no reduction).
    float gain() const { return gain_; }

private:
    float Peak() const;  // around history_[kTaps / 2 - 1]: the sample and 3 points after it
    static constexpr int kTaps = 2 * kDetectorAhead;
    float taps_[3][kTaps];
    float history_[kTaps] = {};  // the last inputs, newest last

    float ceiling_;
    int lookAhead_;
    float releaseCoef_;
    // Sliding minimum of the needed gains: a monotonic queue over a ring of lookAhead + 1 entries.
    struct Need {
        float gain;
        long long at;
    };
    std::vector<Need> window_;
    size_t head_ = 0, count_ = 0;
    long long n_ = 0;
    float released_ = 1.f;
    // Box average of the released gains and the delay line of judged samples, both lookAhead long.
    std::vector<float> box_, delay_;
    size_t pos_ = 0;
    double sum_;
    float gain_ = 1.f;
};

}  // namespace engine
