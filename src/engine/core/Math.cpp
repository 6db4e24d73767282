/*
 * Implements the scalar, vector and rotation helpers as functions without shared state; only the
 * SmoothDamp pair carries anything between calls, through the caller's velocity. Degenerate input
 * mostly gets a fixed answer instead of a division by zero: Normalize returns an exact zero vector
 * for very short input, and the rotation builders test for that and return the identity. Public
 * angles are in degrees and become radians only around the trigonometric calls.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <glm/gtx/norm.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine::math {

float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
float Clamp01(float v) {
    return Clamp(v, 0.f, 1.f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float InverseLerp(float a, float b, float v) {
    // An empty range would divide by zero. A descending one works: from 10 to 0, the value 4 gives
    // -6 / -10 = 0.6.
    if (a == b) return 0.f;
    return Clamp01((v - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// floor rather than truncation keeps negative input in range: -30 with length 360 gives -30 + 360
// = 330. The clamp catches rounding at the ends.
float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.f, length);
}

// The shorter signed turn, above -180 and up to 180: from 350 to 10 gives 20, from 10 to 350 gives
// 340 - 360 = -20.
float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.f);
    if (delta > 180.f) delta -= 360.f;
    return delta;
}

// The result isn't wrapped: from 350 to 10 with t = 1 it is 370.
float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

// Steps a critically damped spring towards the target. The caller keeps velocity between calls and
// passes it back unchanged.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    // A rational approximation of e^-x. With smoothTime 0.5 and deltaTime 0.1, omega is 4 and x is
    // 0.4, so this is 1 / 1.49184, about 0.670.
    float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance limits the speed; the step then aims at a nearer target, and
    // originalTo keeps the real one for the overshoot test. An infinite maxSpeed changes nothing.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step passed the target: from 0 towards 10, an output of 10.2 becomes 10 and
    // the velocity becomes 0.
    if ((originalTo - current > 0.f) == (output > originalTo)) {
        output = originalTo;
        velocity = deltaTime > 0.f ? (output - originalTo) / deltaTime : 0.f;
    }
    return output;
}

bool Approximately(float a, float b) {
    // The tolerance is relative, about 0.001 near 1000. The tiny floor makes 0 equal to 0, which
    // the strict comparison would otherwise reject.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1754944e-38f * 8.f);
}

float Sign(float v) {
    return v >= 0.f ? 1.f : -1.f;
}

int RoundToInt(float v) {
    return static_cast<int>(std::nearbyint(v));
}  // default FE_TONEAREST: halves to even
float Round(float v) {
    return std::nearbyint(v);
}

float Magnitude(Vec3 v) {
    return std::sqrt(glm::dot(v, v));
}
float SqrMagnitude(Vec3 v) {
    return glm::dot(v, v);
}

Vec3 Normalize(Vec3 v) {
    float m = Magnitude(v);
    return m > kEpsilonNormal ? v / m : Vec3(0.f);
}

float Distance(Vec3 a, Vec3 b) {
    return Magnitude(a - b);
}
Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * Clamp01(t);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta) {
    Vec3 d = target - current;
    float sq = glm::dot(d, d);
    // Squaring would lose the sign of a negative delta, hence the separate test; such a delta
    // moves away from the target. The zero test prevents a division by zero below.
    if (sq == 0.f || (maxDistanceDelta >= 0.f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + d / std::sqrt(sq) * maxDistanceDelta;
}

Vec3 ClampMagnitude(Vec3 v, float maxLength) {
    float sq = SqrMagnitude(v);
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

float Angle(Vec3 from, Vec3 to) {
    float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denom < 1e-15f) return 0.f;
    // Rounding can push the cosine just past 1, where acos returns NaN.
    float dot = Clamp(glm::dot(from, to) / denom, -1.f, 1.f);
    return std::acos(dot) * kRad2Deg;
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    float unsignedAngle = Angle(from, to);
    Vec3 c = glm::cross(from, to);
    // Positive when the turn runs about the axis: +Z to +X about +Y gives +90. Parallel and
    // opposite vectors have a zero cross product and stay positive.
    return glm::dot(axis, c) < 0.f ? -unsignedAngle : unsignedAngle;
}

Vec3 ProjectOnPlane(Vec3 v, Vec3 n) {
    float sq = glm::dot(n, n);
    if (sq < 1e-15f) return v;
    // Dividing by the squared length lets n have any length: v (1, 3, 0) and n (0, 2, 0) give 6 /
    // 4 = 1.5, so (0, 3, 0) is removed.
    return v - n * (glm::dot(v, n) / sq);
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = current - target;
    Vec3 originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limited by length, not per component, so the direction is kept.
    change = ClampMagnitude(change, maxChange);
    target = current - change;
    Vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    Vec3 output = target + (change + temp) * exp;
    // Positive when the output lies beyond the target as seen from the start.
    if (glm::dot(originalTo - current, output - originalTo) > 0.f) {
        output = originalTo;
        velocity = deltaTime > 0.f ? (output - originalTo) / deltaTime : Vec3(0.f);
    }
    return output;
}

Quat AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = Normalize(axis);
    if (n == Vec3(0.f)) return kIdentity;
    return glm::angleAxis(degrees * kDeg2Rad, n);
}

namespace {
// AngleAxis about an axis of unit length: the same arithmetic without normalizing it again (rigs
// build every bone's rotation from angles every frame).
Quat AboutUnitAxis(float degrees, Vec3 unit) {
    float a = degrees * kDeg2Rad;
    float s = std::sin(a * 0.5f);
    return Quat(std::cos(a * 0.5f), unit * s);
}
}  // namespace

Quat Euler(float x, float y, float z) {
    return AboutUnitAxis(y, kUp) * AboutUnitAxis(x, kRight) * AboutUnitAxis(z, kForward);
}

Quat Euler(Vec3 d) {
    return Euler(d.x, d.y, d.z);
}

Vec3 EulerAngles(Quat q) {
    // Inverse of R = Ry * Rx * Rz; read from the rotation matrix.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; element (row r, col c) = m[c][r].
    float sx = -m[2][1];  // row 1, col 2
    sx = Clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    // With x at 90 or -90 degrees, y and z turn about the same line and only their combination is
    // known. The other branch gives it all to y: x 90, y 50, z 20 reads back as y 30, z 0.
    if (std::fabs(sx) < 0.9999999f) {
        y = std::atan2(m[2][0], m[2][2]);  // row 0 col 2, row 2 col 2
        z = std::atan2(m[0][1], m[1][1]);  // row 1 col 0, row 1 col 1
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    auto wrap = [](float deg) {
        float r = std::fmod(deg, 360.f);
        if (r < 0.f) r += 360.f;
        // A tiny negative angle plus 360 can round to exactly 360, which must become 0.
        if (r >= 360.f) r -= 360.f;
        return r;
    };
    return {wrap(x * kRad2Deg), wrap(y * kRad2Deg), wrap(z * kRad2Deg)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = Normalize(forward);
    if (f == Vec3(0.f)) return kIdentity;
    Vec3 r = glm::cross(up, f);
    // When up is parallel to forward the cross product vanishes, so another axis stands in: kUp,
    // or kRight if forward itself is nearly vertical.
    if (SqrMagnitude(r) < 1e-12f) r = glm::cross(std::fabs(f.y) < 0.99f ? kUp : kRight, f);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quat Slerp(Quat a, Quat b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

Quat Lerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    // b and -b are the same rotation; the flip takes the shorter way and keeps the blend of two
    // unit quaternions away from zero length.
    if (glm::dot(a, b) < 0.f) b = -b;
    return glm::normalize(
        Quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
}

float Angle(Quat a, Quat b) {
    float d = std::min(std::fabs(glm::dot(a, b)), 1.f);
    // Angles below roughly 0.16 degrees count as 0, so RotateTowards finishes by returning its
    // target exactly.
    return d > 1.f - 1e-6f ? 0.f : std::acos(d) * 2.f * kRad2Deg;
}

Quat RotateTowards(Quat from, Quat to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.f) return to;
    // The step is a share of the arc: 90 degrees apart with a limit of 30 gives t = 1/3.
    return glm::normalize(glm::slerp(from, to, std::min(1.f, maxDegreesDelta / angle)));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
    Vec3 f = Normalize(from), t = Normalize(to);
    if (f == Vec3(0.f) || t == Vec3(0.f)) return kIdentity;
    return glm::rotation(f, t);
}

}  // namespace engine::math
