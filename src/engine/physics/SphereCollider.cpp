/*
 * Holds a sphere's radius and reports it with the centre as a ColliderShape.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

SphereCollider::SphereCollider(Vec3 center, float radius) : Collider(center), radius_(radius) {}

void SphereCollider::SetRadius(float radius) {
    // Setting the radius it already has does not trigger ShapeChanged.
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShapeKind::Sphere;
    s.center = center();
    s.radius = radius_;
    return s;
}

}  // namespace engine
