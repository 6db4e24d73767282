// The seeded generator is the same sequence everywhere: recorded races and the determinism
// baseline depend on these numbers, so they are pinned, for the default seeds too.
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// The first three outputs are compared as whole 64-bit values, so a change to the seeding or to
// the step shows at once, seed 0 included. Seeding again after three draws must bring back the
// first output, so Seed may leave nothing of the earlier state behind.
TEST(RandomTest, EachSeedGivesItsOwnFixedSequence) {
    struct Case {
        uint64_t seed;
        uint64_t first[3];
    } cases[] = {
        {0, {0x99ec5f36cb75f2b4ull, 0xbf6e1f784956452aull, 0x1a5f849d4933e6e0ull}},
        {1, {0xb3f2af6d0fc710c5ull, 0x853b559647364ceaull, 0x92f89756082a4514ull}},
        {42, {0x15780b2e0c2ec716ull, 0x6104d9866d113a7eull, 0xae17533239e499a1ull}},
    };
    for (const Case& c : cases) {
        Random r(c.seed);
        for (uint64_t expected : c.first) EXPECT_EQ(r.Next(), expected) << "seed " << c.seed;
        r.Seed(c.seed);
        EXPECT_EQ(r.Next(), c.first[0]) << "seeding again starts over";
    }
}

// Both defaults must equal the first output of seed 1 in the table above; the engine given 42
// through its options matches the row of seed 42 instead.
TEST(RandomTest, TheDefaultSeedIsOneForTheGeneratorAndTheEngine) {
    Random plain;
    EXPECT_EQ(plain.Next(), 0xb3f2af6d0fc710c5ull);
    Engine e;
    EXPECT_EQ(e.random().Next(), 0xb3f2af6d0fc710c5ull);
    EngineOptions seeded;
    seeded.seed = 42;
    Engine other(seeded);
    EXPECT_EQ(other.random().Next(), 0x15780b2e0c2ec716ull);
}

// Three fresh generators start from seed 7, since a draw advances the state. The first float,
// 0.700576484, maps into -2..2 as -2 + 4 * 0.7006, about 0.802.
TEST(RandomTest, RangesAndValuesFromAKnownSeed) {
    Random r(7);
    const int ints[] = {4, 4, 8, 4, 4, 1, 6, 6};
    for (int expected : ints) EXPECT_EQ(r.Range(0, 10), expected);
    Random f(7);
    const float values[] = {0.700576484f, 0.278751224f, 0.839627504f, 0.981097758f};
    for (float expected : values) EXPECT_FLOAT_EQ(f.value(), expected);
    Random g(7);
    EXPECT_FLOAT_EQ(g.Range(-2.f, 2.f), -2.f + 4.f * 0.700576484f);
    EXPECT_EQ(g.Range(3, 2), 3) << "an empty range gives its minimum";
    EXPECT_EQ(g.Range(-5, -4), -5);
}

}  // namespace
