// Euler builds its rotation without the general AngleAxis path; recorded races depend on the two
// agreeing to the last bit, signed zeros included.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Math.h"

using namespace engine;

namespace {

TEST(EulerExactTest, MatchesTheProductOfAxisRotationsBitForBit) {
    const float angles[] = {0.f, -0.f, 1.f, -1.f, 12.5f, -37.25f, 90.f, -90.f, 179.9f, 180.f, -270.f, 1e-3f};
    for (float x : angles)
        for (float y : angles)
            for (float z : angles) {
                Quat expected = math::AngleAxis(y, math::kUp) * math::AngleAxis(x, math::kRight) *
                                math::AngleAxis(z, math::kForward);
                Quat got = math::Euler(x, y, z);
                EXPECT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << x << " " << y << " " << z;
            }
}

}  // namespace
