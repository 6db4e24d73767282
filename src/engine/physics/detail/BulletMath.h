/*
 * Copies vectors and quaternions between the two libraries component by component, and tests them
 * for NaN and infinity.
 */
#pragma once
// Conversions between the engine's GLM types and Bullet's (single precision on both sides).
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

#include <cmath>

#include "engine/core/Math.h"

namespace engine::physics_detail {

inline btVector3 ToBt(Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 ToVec3(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(Quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
// The scalar part comes first in this constructor but last in Bullet's, so the two quaternion
// conversions list their components in different orders.
inline Quat ToQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

inline bool IsFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool IsFinite(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace engine::physics_detail
