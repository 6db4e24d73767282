/*
 * Stores a box's edge lengths and describes them to the physics world, which is told of a new size
 * only when it differs.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

BoxCollider::BoxCollider(Vec3 center, Vec3 size) : Collider(center), size_(size) {}

void BoxCollider::SetSize(Vec3 size) {
    if (size == size_) return;
    size_ = size;
    ShapeChanged();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShapeKind::Box;
    s.center = center();
    s.size = size_;
    return s;
}

}  // namespace engine
