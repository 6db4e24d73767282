#pragma once
// Math conventions: +X right, +Y up, +Z forward; angles in degrees. A positive rotation about +Y
// turns +Z toward +X, which is what glm's quaternions already do with these axes.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace math {

inline constexpr float kEpsilonNormal = 1e-5f;
inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kDown{0, -1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kBack{0, 0, -1};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kLeft{-1, 0, 0};
inline constexpr Quat kIdentity{1, 0, 0, 0};  // glm order: w, x, y, z

float Clamp(float v, float lo, float hi);
int Clamp(int v, int lo, int hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
float Repeat(float t, float length);
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITY);
bool Approximately(float a, float b);
float Sign(float v);  // 1 for zero and above, -1 below
// Rounds to the nearest integer; halves go to the even neighbour.
int RoundToInt(float v);
float Round(float v);

float Magnitude(Vec3 v);
float SqrMagnitude(Vec3 v);
// Vectors shorter than 0.00001 normalize to zero.
Vec3 Normalize(Vec3 v);
float Distance(Vec3 a, Vec3 b);
Vec3 Lerp(Vec3 a, Vec3 b, float t);  // t clamped
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta);
Vec3 ClampMagnitude(Vec3 v, float maxLength);
// Angle in degrees; 0 when the product of the lengths is below 1e-15.
float Angle(Vec3 from, Vec3 to);
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = INFINITY);

// Rotation by z, then x, then y (degrees).
Quat Euler(float x, float y, float z);
Quat Euler(Vec3 degrees);
// Euler angles of a rotation in [0, 360), the inverse of Euler.
Vec3 EulerAngles(Quat q);
Quat AngleAxis(float degrees, Vec3 axis);
Quat LookRotation(Vec3 forward, Vec3 up = kUp);
Quat Slerp(Quat a, Quat b, float t);  // t clamped, shortest path
Quat Lerp(Quat a, Quat b, float t);   // t clamped, normalized
Quat RotateTowards(Quat from, Quat to, float maxDegreesDelta);
float Angle(Quat a, Quat b);
Quat FromToRotation(Vec3 from, Vec3 to);

}  // namespace math
}  // namespace engine
