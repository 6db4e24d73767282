/*
 * Exposes a simulated body as a component. Settings are stored in fields and, once OnEnable has
 * found the world, also passed to it. While state_ exists, velocities and poses are read from the
 * Bullet body; without it, velocities come from the pending fields and poses from the transform.
 * Non-finite input is refused with a warning before it can reach the simulation.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

using physics_detail::IsFinite;
using physics_detail::ToBt;
using physics_detail::ToVec3;

namespace {
bool CheckFinite(Vec3 v, const char* what, const Rigidbody& rb) {
    if (IsFinite(v)) return true;
    Log::Warning("Rigidbody on '{}': {} ({}, {}, {}) is not finite; ignored", rb.gameObject().name, what, v.x,
                 v.y, v.z);
    return false;
}
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // The engine calls OnDisable first; this only covers teardown outside a frame.
    if (world_) world_->impl().RemoveBody(*this, false);
}

void Rigidbody::OnEnable() {
    world_ = &PhysicsWorld::Of(engine());
    world_->impl().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->impl().RemoveBody(*this);
}

void Rigidbody::SetMass(float mass) {
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
    if (!(mass > 0.f) || !std::isfinite(mass)) {
        Log::Warning("Rigidbody on '{}': mass {} must be positive and finite; unchanged", gameObject().name,
                     mass);
        return;
    }
    mass_ = mass;
    if (world_) world_->impl().BodyMassChanged(*this);
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (world_) world_->impl().BodyGravityChanged(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    // The flag is already updated here, so the world sees the new mode when it handles the change.
    if (world_) world_->impl().BodyKinematicChanged(*this);
}

void Rigidbody::SetSleepThreshold(float threshold) {
    // Zero is allowed, unlike for mass; the negation again catches NaN.
    if (!(threshold >= 0.f) || !std::isfinite(threshold)) {
        Log::Warning("Rigidbody on '{}': sleep threshold {} must be zero or positive; unchanged",
                     gameObject().name, threshold);
        return;
    }
    sleepThreshold_ = threshold;
    if (world_) world_->impl().BodySleepChanged(*this);
}

bool Rigidbody::IsSleeping() const {
    // A body outside the simulation counts as awake.
    return state_ && state_->sim.body.getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (state_) state_->sim.body.activate(true);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    // Bits outside FreezeAll are dropped.
    constraints_ = constraints & RigidbodyConstraints::FreezeAll;
    if (world_) world_->impl().BodyConstraintsChanged(*this);
}

Vec3 Rigidbody::velocity() const {
    return state_ ? ToVec3(state_->sim.body.getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::SetVelocity(Vec3 v) {
    if (!CheckFinite(v, "velocity", *this)) return;
    // Outside the simulation the value is only kept, and velocity() returns it from there.
    if (!state_) {
        pendingVelocity_ = v;
        return;
    }
    if (isKinematic_) return;
    btRigidBody& body = state_->sim.body;
    // setLinearVelocity does not apply the linear factor itself; an axis with factor 0 gets no
    // velocity.
    body.setLinearVelocity(ToBt(v) * body.getLinearFactor());
    // A sleeping body is not moved by the step, so it must be woken for the new velocity to take
    // effect.
    body.activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return state_ ? ToVec3(state_->sim.body.getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    if (!CheckFinite(w, "angular velocity", *this)) return;
    if (!state_) {
        pendingAngularVelocity_ = w;
        return;
    }
    if (isKinematic_) return;
    btRigidBody& body = state_->sim.body;
    body.setAngularVelocity(ToBt(w) * body.getAngularFactor());
    body.activate(true);
}

void Rigidbody::AddForce(Vec3 v, ForceMode mode) {
    // Unlike a velocity, a force is not kept for later: without a simulated body it is lost.
    // Kinematic bodies ignore it as well.
    if (!CheckFinite(v, "force", *this) || !state_ || isKinematic_) return;
    btRigidBody& body = state_->sim.body;
    btVector3 f = ToBt(v);
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(f);
            break;
        // Forces are cleared after every step, so this changes the velocity by exactly v·dt.
        case ForceMode::Acceleration:
            // Dividing by the inverse mass cancels the mass: for mass 2 the inverse is 0.5, so an
            // acceleration of 10 becomes a force of 20.
            body.applyCentralForce(f / body.getInvMass());
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Set directly, so mass plays no part; the factor is applied by hand because only
            // Bullet's force and impulse calls include it.
            body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor());
            break;
    }
    body.activate(true);
}

Vec3 Rigidbody::position() const {
    // Reads the body rather than the transform, so the two can differ until poses are
    // synchronized.
    return state_ ? world_->impl().BodyPosition(*state_) : transform().position();
}

Quat Rigidbody::rotation() const {
    return state_ ? world_->impl().BodyRotation(*state_) : transform().rotation();
}

void Rigidbody::MovePosition(Vec3 position) {
    if (!CheckFinite(position, "MovePosition", *this) || !state_) return;
    // Only records the target, so position() does not change here. A second call before the
    // request is consumed replaces the first.
    state_->movePending = true;
    state_->moveTarget = position;
}

void Rigidbody::MoveRotation(Quat rotation) {
    // A quaternion of almost zero length has no direction to normalize, so it is refused like a
    // non-finite one.
    if (!physics_detail::IsFinite(rotation) || glm::length(rotation) < 1e-6f) {
        Log::Warning("Rigidbody on '{}': MoveRotation with an invalid rotation; ignored", gameObject().name);
        return;
    }
    if (!state_) return;
    // Has its own flag, so a rotation can be requested without a position and the other way round.
    state_->rotatePending = true;
    state_->rotateTarget = glm::normalize(rotation);
}

}  // namespace engine
