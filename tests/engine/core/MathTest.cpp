/*
 * Pins down the numeric behaviour of the engine's math helpers, rounding formats and seeded random
 * generator, mostly where boundaries, degenerate input or float error decide the result. Vector
 * results go through a shared per-component comparison, and rotations are judged by where they
 * send a known direction, not by their quaternion components. Tables of cases cover the scalar
 * helpers, while the spring tests step the function repeatedly and compare it with a closed
 * formula or a speed limit. Velocity passed to the smoothing calls is state that each step reads
 * and updates, so those loops depend on reusing the same variable.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

// The tolerance is absolute and applies to each component by itself. A failure is reported at
// these lines and not at the caller's, so loops that need to identify their case add a trace.
void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(MathTest, RotationsFollowTheAxisConventions) {
    ExpectNear(math::Euler(0, 90, 0) * math::kForward, math::kRight);  // +Y turns +Z toward +X
    ExpectNear(math::Euler(90, 0, 0) * math::kForward, math::kDown);   // pitch down
    ExpectNear(math::Euler(0, 0, 90) * math::kRight, math::kUp);
    // The inputs lie within [0, 360), because that is the form in which the angles read back: a
    // pitch of -10 would return as 350 and fail the comparison.
    for (Vec3 e : {Vec3(10, 20, 30), Vec3(350, 45, 0), Vec3(0, 270, 15)})
        ExpectNear(math::EulerAngles(math::Euler(e)), e, 1e-2f);
}

TEST(MathTest, EdgeRules) {
    // A length of 1e-6 is too short to give a direction; the result must be exactly zero, not a
    // unit vector or NaN.
    EXPECT_EQ(math::Normalize(Vec3(1e-6f, 0, 0)), Vec3(0.f));
    EXPECT_EQ(math::Angle(Vec3(0.f), math::kUp), 0.f);
    EXPECT_NEAR(math::Angle(math::kUp, math::kRight), 90.f, 1e-4f);
    Quat a = math::kIdentity, b = math::Euler(0, 90, 0);
    ExpectNear(math::Slerp(a, b, 2.f) * math::kForward, b * math::kForward);  // factor clamped
    // Normalization is what this checks. The two quaternions are 45 degrees apart in four
    // dimensions, so their plain average has length cos(22.5°), about 0.924, and would not be a
    // pure rotation.
    EXPECT_NEAR(glm::length(math::Lerp(a, b, 0.5f)), 1.f, 1e-6f);
}

TEST(MathTest, SmoothDampSettlesOnTheTarget) {
    Vec3 velocity(0.f), p(0.f);
    // 500 steps of 0.02 make 10 seconds, over 33 smooth times, so hardly any distance remains.
    for (int i = 0; i < 500; ++i) p = math::SmoothDamp(p, Vec3(10, 0, 0), velocity, 0.3f, 0.02f);
    ExpectNear(p, Vec3(10, 0, 0), 1e-3f);
}

TEST(MathTest, RoundingAndFormats) {
    // Exact halves go to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2. The -0.5
    // row also requires the text to be "0" without a minus sign.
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
    // Two digits are a minimum width; longer numbers are not cut.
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
        // The value is dropped, but the draw keeps b in step with a. Without it the integers
        // compared in the next round would come from different places in the sequence.
        b.Range(-1.f, 1.f);
        EXPECT_GE(f, -1.f);
        EXPECT_LE(f, 1.f);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_FALSE(sawMaxInt) << "the upper bound of an integer range is exclusive";
    // An empty range returns its lower bound, although the upper bound is otherwise exclusive.
    EXPECT_EQ(a.Range(5, 5), 5);
}

// The scalar helpers at their boundaries: exactly at the step, at a full turn, at half a turn,
// equal ends, zero.
TEST(MathTest, ScalarHelpersAtTheirBoundaries) {
    // Each call runs while the table is built, before the first comparison. LerpAngle does not
    // wrap its result: from 350 to 10 the short way is +20, half of it is 10, and the answer is
    // 360 rather than 0.
    struct Case {
        const char* what;
        float got, expected;
    } cases[] = {
        {"MoveTowards reaches a target exactly one step away", math::MoveTowards(0.f, 1.f, 1.f), 1.f},
        {"MoveTowards steps up", math::MoveTowards(0.f, 1.f, 0.25f), 0.25f},
        {"MoveTowards steps down", math::MoveTowards(3.f, -1.f, 0.5f), 2.5f},
        {"MoveTowards with a negative step moves away", math::MoveTowards(0.f, 1.f, -0.5f), -0.5f},
        {"Repeat wraps past the length", math::Repeat(370.f, 360.f), 10.f},
        {"Repeat of the length is zero", math::Repeat(360.f, 360.f), 0.f},
        {"Repeat of a negative value", math::Repeat(-10.f, 360.f), 350.f},
        {"DeltaAngle of half a turn stays positive", math::DeltaAngle(0.f, 180.f), 180.f},
        {"DeltaAngle just past half a turn goes the other way", math::DeltaAngle(0.f, 181.f), -179.f},
        {"DeltaAngle across zero", math::DeltaAngle(10.f, 350.f), -20.f},
        {"DeltaAngle across zero upward", math::DeltaAngle(350.f, 10.f), 20.f},
        {"DeltaAngle beyond a turn", math::DeltaAngle(0.f, 540.f), 180.f},
        {"LerpAngle takes the short way", math::LerpAngle(350.f, 10.f, 0.5f), 360.f},
        {"LerpAngle the short way down", math::LerpAngle(0.f, 270.f, 0.5f), -45.f},
        {"InverseLerp with equal ends", math::InverseLerp(2.f, 2.f, 5.f), 0.f},
        {"InverseLerp inside", math::InverseLerp(0.f, 10.f, 5.f), 0.5f},
        {"InverseLerp past the end", math::InverseLerp(0.f, 10.f, 15.f), 1.f},
        {"InverseLerp falling", math::InverseLerp(10.f, 0.f, 2.5f), 0.75f},
        {"Lerp clamps above", math::Lerp(0.f, 10.f, 1.5f), 10.f},
        {"Lerp clamps below", math::Lerp(0.f, 10.f, -1.f), 0.f},
        {"LerpUnclamped", math::LerpUnclamped(0.f, 10.f, 1.5f), 15.f},
        {"Clamp01 above", math::Clamp01(1.2f), 1.f},
        {"Clamp at the upper bound", math::Clamp(2.f, -1.f, 2.f), 2.f},
        {"Clamp below", math::Clamp(-3.f, -1.f, 2.f), -1.f},
        {"Sign of zero", math::Sign(0.f), 1.f},
        {"Sign of a tiny negative", math::Sign(-1e-9f), -1.f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.got, c.expected) << c.what;
    EXPECT_EQ(math::Clamp(5, 0, 5), 5);
    EXPECT_EQ(math::Clamp(6, 0, 5), 5);
    EXPECT_EQ(math::Clamp(-1, 0, 5), 0);
    EXPECT_TRUE(math::Approximately(1.f, 1.f + 1e-7f));
    EXPECT_FALSE(math::Approximately(1.f, 1.00001f));
    // The tolerance depends on the size of the values: near one a gap of 1e-7 passes, yet near
    // zero 1e-36 is already a difference and only something as small as 1e-40 passes.
    EXPECT_TRUE(math::Approximately(0.f, 1e-40f));
    EXPECT_FALSE(math::Approximately(0.f, 1e-36f));
}

TEST(MathTest, VectorHelpersAtTheirBoundaries) {
    ExpectNear(math::ClampMagnitude(Vec3(3, 4, 0), 5.f), Vec3(3, 4, 0));
    // The vector has length 5, so a limit of 2.5 halves every component and keeps the direction.
    ExpectNear(math::ClampMagnitude(Vec3(3, 4, 0), 2.5f), Vec3(1.5f, 2, 0));
    ExpectNear(math::MoveTowards(Vec3(0.f), Vec3(3, 4, 0), 5.f), Vec3(3, 4, 0));
    ExpectNear(math::MoveTowards(Vec3(0.f), Vec3(3, 4, 0), 2.5f), Vec3(1.5f, 2, 0));
    ExpectNear(math::Normalize(Vec3(3, 4, 0)), Vec3(0.6f, 0.8f, 0));
    EXPECT_EQ(math::Normalize(Vec3(1e-5f, 0, 0)), Vec3(0.f)) << "exactly the limit normalizes to zero";
    ExpectNear(math::Normalize(Vec3(2e-5f, 0, 0)), math::kRight);
    EXPECT_NEAR(math::Distance(Vec3(1, 1, 1), Vec3(1, 4, 5)), 5.f, 1e-6f);
    EXPECT_NEAR(math::SignedAngle(math::kForward, math::kRight, math::kUp), 90.f, 1e-4f);
    // Swapping the two directions flips the sign, since their cross product then points against
    // the up axis.
    EXPECT_NEAR(math::SignedAngle(math::kRight, math::kForward, math::kUp), -90.f, 1e-4f);
    EXPECT_NEAR(math::Angle(Vec3(1, 0, 0), Vec3(-2, 0, 0)), 180.f, 1e-4f);
    // The normal has length 2 on purpose. The dot product 4 is divided by the squared length 4,
    // which removes exactly (0, 2, 0); skipping that division would leave y at -6.
    ExpectNear(math::ProjectOnPlane(Vec3(1, 2, 3), Vec3(0, 2, 0)), Vec3(1, 0, 3));
    ExpectNear(math::ProjectOnPlane(Vec3(1, 2, 3), Vec3(0.f)), Vec3(1, 2, 3));
}

TEST(MathTest, RotationHelpers) {
    Quat quarter = math::Euler(0, 90, 0);
    EXPECT_NEAR(math::Angle(math::kIdentity, quarter), 90.f, 1e-3f);
    // Exact zero is demanded because the arc cosine is steep near one: a dot product of 0.99999994
    // would already read as about 0.04 degrees.
    EXPECT_EQ(math::Angle(quarter, quarter), 0.f);
    Quat step = math::RotateTowards(math::kIdentity, quarter, 30.f);
    EXPECT_NEAR(math::Angle(math::kIdentity, step), 30.f, 1e-2f);
    EXPECT_NEAR(math::Angle(step, quarter), 60.f, 1e-2f);
    // The step of 100 exceeds the 90 degrees available, so the rotation stops at the target.
    ExpectNear(math::RotateTowards(math::kIdentity, quarter, 100.f) * math::kForward, math::kRight);
    ExpectNear(math::LookRotation(math::kRight) * math::kForward, math::kRight);
    ExpectNear(math::LookRotation(math::kRight) * math::kUp, math::kUp);
    // Forward and up are parallel here, so their cross product is zero and gives no right axis.
    // Only the forward direction is checked, as the roll is arbitrary.
    ExpectNear(math::LookRotation(math::kUp) * math::kForward, math::kUp);  // along the up vector
    ExpectNear(math::LookRotation(Vec3(0.f)) * math::kForward, math::kForward);
    ExpectNear(math::FromToRotation(math::kForward, math::kUp) * math::kForward, math::kUp);
    ExpectNear(math::FromToRotation(Vec3(0.f), math::kUp) * math::kForward, math::kForward);
    // The axis has length 5 and must still give a plain quarter turn.
    ExpectNear(math::AngleAxis(90.f, Vec3(0, 5, 0)) * math::kForward, math::kRight);
    ExpectNear(math::AngleAxis(90.f, Vec3(0.f)) * math::kForward, math::kForward);
    // Straight up or down the roll folds into the yaw: the angles read back as (pitch, yaw, 0).
    ExpectNear(math::EulerAngles(math::Euler(90, 30, 0)), Vec3(90, 30, 0), 1e-2f);
    // Pitch -90 reads back as 270, and yaw 30 and roll 20 turn about the same line, so they merge
    // into a yaw of 50.
    ExpectNear(math::EulerAngles(math::Euler(-90, 30, 20)), Vec3(270, 50, 0), 1e-2f);
}

// SmoothDamp is a critically damped spring of frequency 2 / smoothTime: stepped, it follows the
// spring's exact path (to its approximation of the exponential), keeps a velocity it has at the
// target, and never passes the target.
TEST(MathTest, SmoothDampFollowsTheCriticallyDampedSpring) {
    struct Case {
        float from, to, velocity;
    } cases[] = {{0.f, 10.f, 0.f}, {10.f, 0.f, 0.f}, {0.f, 0.f, 5.f}, {-4.f, 6.f, -8.f}};
    const float smoothTime = 0.3f, dt = 0.02f, omega = 2.f / smoothTime;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " at " << c.velocity);
        float p = c.from, v = c.velocity;
        Vec3 p3(c.from, 0, 0), v3(c.velocity, 0, 0);
        for (int step = 1; step <= 25; ++step) {
            p = math::SmoothDamp(p, c.to, v, smoothTime, dt);
            p3 = math::SmoothDamp(p3, Vec3(c.to, 0, 0), v3, smoothTime, dt);
            float t = step * dt;
            // k is chosen so that the path starts with the given velocity. For 0 -> 10 from rest,
            // x0 is -10 and k about -66.7; at step 15, t = 0.3, the offset is (-10 - 20) * e^-2,
            // about -4.06, so the expected position is 5.94.
            float x0 = c.from - c.to, k = c.velocity + omega * x0, decay = std::exp(-omega * t);
            float expected = c.to + (x0 + k * t) * decay;
            float expectedVelocity = (c.velocity - omega * k * t) * decay;
            // Tolerances grow with the size of the motion, and the added 1 keeps them above zero.
            // The velocity's also carries omega, because speeds are about omega times the offsets.
            float scale = 1.f + std::fabs(x0) + std::fabs(c.velocity);
            ASSERT_NEAR(p, expected, 1.8e-3f * scale) << step;
            ASSERT_NEAR(v, expectedVelocity, 1e-2f * omega * scale) << step;
            ASSERT_NEAR(p3.x, p, 1e-5f);
            ASSERT_EQ(p3.y, 0.f);
        }
    }
    // At this speed the free spring would reach about 1.76 within one step, so the result is held
    // at the target and the velocity cleared.
    float v = 100.f;
    EXPECT_EQ(math::SmoothDamp(0.f, 1.f, v, smoothTime, dt), 1.f) << "would pass the target";
    EXPECT_EQ(v, 0.f);
    Vec3 v3(100.f, 0, 0);
    EXPECT_EQ(math::SmoothDamp(Vec3(0.f), Vec3(1, 0, 0), v3, smoothTime, dt), Vec3(1, 0, 0));
    EXPECT_EQ(v3, Vec3(0.f));
}

TEST(MathTest, SmoothDampKeepsToItsMaximumSpeed) {
    float p = 0.f, v = 0.f;
    Vec3 p3(0.f), v3(0.f);
    // 200 steps of 0.02 last 4 seconds. Unlimited, the spring would peak near 147 per second;
    // limited, it covers slightly less than 4 * 4 = 16 because it starts from rest.
    for (int step = 0; step < 200; ++step) {
        p = math::SmoothDamp(p, 100.f, v, 0.5f, 0.02f, 4.f);
        p3 = math::SmoothDamp(p3, Vec3(0, 0, 100), v3, 0.5f, 0.02f, 4.f);
        ASSERT_LE(v, 4.001f);
        ASSERT_LE(glm::length(v3), 4.001f);
    }
    EXPECT_NEAR(v, 4.f, 0.2f);
    EXPECT_NEAR(p, 15.f, 1.f) << "about four seconds at 4 per second";
    // The vector moves along Z alone, so limiting its length must match the scalar limit.
    EXPECT_NEAR(p3.z, p, 1e-3f);
}

// A camera that smooths while time stands (delta time 0) stays where it is, with a finite velocity.
TEST(MathTest, SmoothDampWithNoTimePassingKeepsItsPlace) {
    // One start is away from the target and one exactly on it, where dividing a zero distance by
    // the zero time step would give NaN.
    for (float from : {0.f, 3.f}) {
        float v = 2.f;
        EXPECT_EQ(math::SmoothDamp(from, 3.f, v, 0.3f, 0.f), from);
        EXPECT_TRUE(std::isfinite(v));
        Vec3 v3(2.f, 0, 0);
        EXPECT_EQ(math::SmoothDamp(Vec3(from, 0, 0), Vec3(3, 0, 0), v3, 0.3f, 0.f), Vec3(from, 0, 0));
        EXPECT_TRUE(std::isfinite(v3.x));
    }
}

// Euler angles read back for every pitch, steep ones included, and always within [0, 360).
TEST(MathTest, EulerAnglesReadBackAtEveryPitch) {
    for (Vec3 e :
         {Vec3(60, 20, 10), Vec3(80, 200, 30), Vec3(89, 45, 5), Vec3(300, 10, 350), Vec3(275, 90, 0)}) {
        SCOPED_TRACE(testing::Message() << e.x << " " << e.y << " " << e.z);
        ExpectNear(math::EulerAngles(math::Euler(e)), e, 2e-2f);
    }
    // Adding 360 to so small a negative angle rounds to exactly 360 in float, which lies outside
    // the range; hence the strict upper check.
    Vec3 tiny = math::EulerAngles(math::Euler(0, -1e-8f, 0));
    EXPECT_GE(tiny.y, 0.f);
    EXPECT_LT(tiny.y, 360.f);
    // The cross product of the two directions is +Y, whose dot product with the +Z axis is zero,
    // so the sign needs a rule of its own.
    EXPECT_NEAR(math::SignedAngle(math::kForward, math::kRight, math::kForward), 90.f, 1e-4f)
        << "an axis across the turn counts as positive";
}

// The named directions of the conventions: +X right, +Y up, +Z forward, each opposite its partner.
TEST(MathTest, TheNamedDirectionsAreTheAxesAndTheirOpposites) {
    struct Case {
        Vec3 direction, expected;
    } cases[] = {
        {math::kRight, Vec3(1, 0, 0)}, {math::kLeft, Vec3(-1, 0, 0)},   {math::kUp, Vec3(0, 1, 0)},
        {math::kDown, Vec3(0, -1, 0)}, {math::kForward, Vec3(0, 0, 1)}, {math::kBack, Vec3(0, 0, -1)},
    };
    // The rotation tests use these constants as expected values, so they are compared with
    // literals here, without tolerance.
    for (const Case& c : cases) EXPECT_EQ(c.direction, c.expected);
    EXPECT_EQ(math::kIdentity * Vec3(1, 2, 3), Vec3(1, 2, 3));
}

}  // namespace
