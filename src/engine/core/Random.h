#pragma once
// The engine's seeded random generator: the same seed gives the same sequence on every machine.
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    // [min, max) for integers; max <= min returns min.
    int Range(int min, int max);
    // [min, max] for floats.
    float Range(float min, float max);
    // [0, 1].
    float value();
    uint64_t Next();

private:
    uint64_t state_[4]{};
};

}  // namespace engine
