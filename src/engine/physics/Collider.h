#pragma once
// Base of the collision shapes. A collider on an object that has a Rigidbody is part of that body
// (the body uses the colliders of its own object, not of its children); without one it is static
// level geometry. A trigger collider collides with nothing and reports OnTriggerEnter/OnTriggerExit
// to the components of both objects instead (a shape touching its surface counts as inside). `enabled` is the
// component's own flag: a disabled collider takes no part in contacts or ray casts.
//
// Derived colliders that override OnEnable or OnDisable must call these versions.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct ColliderState;
class WorldImpl;
}  // namespace physics_detail

enum class ColliderShapeKind { Box, Capsule, Sphere };

// A collider's shape in its object's local units, before the object's scale.
struct ColliderShape {
    ColliderShapeKind kind = ColliderShapeKind::Box;
    Vec3 center{0.f};
    Vec3 size{1.f};       // box
    float radius = 0.5f;  // capsule, sphere
    float height = 2.f;   // capsule, end to end
    bool upright = true;  // capsule: along the object's Y axis, otherwise along its Z axis
};

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 center);

    // The object's own Rigidbody while both take part in the simulation, else nullptr.
    Rigidbody* attachedRigidbody() const;
    virtual ColliderShape shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    explicit Collider(Vec3 center);
    // Derived colliders call this after a change of their dimensions.
    void ShapeChanged();

private:
    friend class physics_detail::WorldImpl;
    Vec3 center_;
    bool isTrigger_ = false;
    int ignoreCount_ = 0;  // pairs named in Physics::IgnoreCollision
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<physics_detail::ColliderState> state_;  // while it takes part in the simulation
    std::unique_ptr<physics_detail::ColliderState> kept_;   // since it left: reused when it comes back
};

}  // namespace engine
