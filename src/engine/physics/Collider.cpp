/*
 * Connects a collider component to the physics world. Enabling finds or creates the world and adds
 * the collider; later changes are forwarded through world_, while changes made before that are
 * only stored.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

Collider::Collider(Vec3 center) : center_(center) {}

Collider::~Collider() {
    // The engine calls OnDisable and OnDestroy first; this only covers teardown outside a frame.
    if (world_) {
        world_->impl().RemoveCollider(*this, false);
        world_->impl().ForgetCollider(*this);
    }
}

void Collider::OnEnable() {
    world_ = &PhysicsWorld::Of(engine());
    world_->impl().AddCollider(*this);
}

void Collider::OnDisable() {
    // world_ stays set after disabling, because OnDestroy and the destructor still need it for
    // ForgetCollider.
    if (world_) world_->impl().RemoveCollider(*this, true);
}

void Collider::OnDestroy() {
    if (world_) world_->impl().ForgetCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (world_) world_->impl().ColliderTriggerChanged(*this);
}

void Collider::SetCenter(Vec3 center) {
    if (center == center_) return;
    center_ = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (world_) world_->impl().ColliderShapeChanged(*this);
}

// The result comes from simulation state, so it is null while state_ is empty, even if the object
// has a Rigidbody component.
Rigidbody* Collider::attachedRigidbody() const {
    if (!state_) return nullptr;
    if (state_->follows) return state_->follows->rigidbody;
    if (state_->sim && state_->sim->bodyState) return state_->sim->bodyState->rigidbody;
    return nullptr;
}

}  // namespace engine
