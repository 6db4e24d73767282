#include <gtest/gtest.h>

#include "engine/core/Format.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(MathTest, RotationsFollowTheAxisConventions) {
    ExpectNear(math::Euler(0, 90, 0) * math::kForward, math::kRight);  // +Y turns +Z toward +X
    ExpectNear(math::Euler(90, 0, 0) * math::kForward, math::kDown);   // pitch down
    ExpectNear(math::Euler(0, 0, 90) * math::kRight, math::kUp);
    for (Vec3 e : {Vec3(10, 20, 30), Vec3(350, 45, 0), Vec3(0, 270, 15)})
        ExpectNear(math::EulerAngles(math::Euler(e)), e, 1e-2f);
}

TEST(MathTest, EdgeRules) {
    EXPECT_EQ(math::Normalize(Vec3(1e-6f, 0, 0)), Vec3(0.f));
    EXPECT_EQ(math::Angle(Vec3(0.f), math::kUp), 0.f);
    EXPECT_NEAR(math::Angle(math::kUp, math::kRight), 90.f, 1e-4f);
    Quat a = math::kIdentity, b = math::Euler(0, 90, 0);
    ExpectNear(math::Slerp(a, b, 2.f) * math::kForward, b * math::kForward);  // factor clamped
    EXPECT_NEAR(glm::length(math::Lerp(a, b, 0.5f)), 1.f, 1e-6f);
}

TEST(MathTest, SmoothDampSettlesOnTheTarget) {
    Vec3 velocity(0.f), p(0.f);
    for (int i = 0; i < 500; ++i) p = math::SmoothDamp(p, Vec3(10, 0, 0), velocity, 0.3f, 0.02f);
    ExpectNear(p, Vec3(10, 0, 0), 1e-3f);
}

TEST(MathTest, RoundingAndFormats) {
    struct Case {
        float v;
        int rounded;
        const char* f0;
    } cases[] = {{0.5f, 0, "0"},  {1.5f, 2, "2"},     {2.5f, 2, "2"},
                 {-0.5f, 0, "0"}, {12.49f, 12, "12"}, {99.6f, 100, "100"}};
    for (const Case& c : cases) {
        EXPECT_EQ(math::RoundToInt(c.v), c.rounded) << c.v;
        EXPECT_EQ(format::F0(c.v), c.f0) << c.v;
    }
    EXPECT_EQ(format::TwoDigits(5), "05");
    EXPECT_EQ(format::TwoDigits(123), "123");
    EXPECT_EQ(format::Positional("[{0}] {1}", "Tag", "msg"), "[Tag] msg");
}

TEST(MathTest, SeededRandomRepeatsAndKeepsItsBounds) {
    Random a(42), b(42);
    bool sawMin = false, sawMaxInt = false;
    for (int i = 0; i < 10000; ++i) {
        int r = a.Range(0, 3);
        EXPECT_EQ(r, b.Range(0, 3));
        sawMin |= r == 0;
        sawMaxInt |= r == 3;
        float f = a.Range(-1.f, 1.f);
        b.Range(-1.f, 1.f);
        EXPECT_GE(f, -1.f);
        EXPECT_LE(f, 1.f);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_FALSE(sawMaxInt) << "the upper bound of an integer range is exclusive";
    EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace
