#pragma once
// An oriented box: `size` is the full edge length along the object's axes, `center` its middle,
// both in the object's local units (the object's scale applies).
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    explicit BoxCollider(Vec3 center = Vec3(0.f), Vec3 size = Vec3(1.f));

    Vec3 size() const { return size_; }
    void SetSize(Vec3 size);
    ColliderShape shape() const override;

private:
    Vec3 size_;
};

}  // namespace engine
