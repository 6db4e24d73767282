#pragma once
// A sphere around `center`; under a non-uniform scale its radius follows the largest axis.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    explicit SphereCollider(Vec3 center = Vec3(0.f), float radius = 0.5f);

    float radius() const { return radius_; }
    void SetRadius(float radius);
    ColliderShape shape() const override;

private:
    float radius_;
};

}  // namespace engine
