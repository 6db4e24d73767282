#pragma once
// A capsule: `height` from end to end (at least twice the radius; shorter ones are spheres),
// upright along the object's Y axis or, when not upright, lying along its Z axis.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    explicit CapsuleCollider(Vec3 center = Vec3(0.f), float radius = 0.5f, float height = 2.f,
                             bool upright = true);

    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    bool upright() const { return upright_; }
    void SetUpright(bool upright);
    ColliderShape shape() const override;

private:
    float radius_;
    float height_;
    bool upright_;
};

}  // namespace engine
