/*
 * Holds a capsule's dimensions and axis choice and hands them out as a shape description.
 */
#include "engine/physics/CapsuleCollider.h"

namespace engine {

CapsuleCollider::CapsuleCollider(Vec3 center, float radius, float height, bool upright)
    : Collider(center), radius_(radius), height_(height), upright_(upright) {}

void CapsuleCollider::SetRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    // The new value is stored first, so a world that calls shape() during this notification gets
    // the current dimensions.
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (height == height_) return;
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetUpright(bool upright) {
    if (upright == upright_) return;
    upright_ = upright;
    ShapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShapeKind::Capsule;
    s.center = center();
    s.radius = radius_;
    s.height = height_;
    s.upright = upright_;
    return s;
}

}  // namespace engine
