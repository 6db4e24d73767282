/*
 * Drives one opponent. Each physics step senses first, then steers, moves and straightens, because
 * the later stages act on the contact flags and wall distance the rays have just set. The routines
 * started here share those flags and check them again after their waits. `forceDirection` is
 * shared too: sensing picks it from the surface touched, and jumps and vaults push along it.
 */
#include "gameplay/Enemy.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/present/Animator.h"
#include "gameplay/RunnerAnimation.h"
#include "play/GameManager.h"

namespace gameplay {

using engine::Quat;
using engine::Space;
using engine::Vec3;
namespace math = engine::math;
namespace anim = runner_animation;

Enemy::Enemy() = default;

// CanRun is set here only if canMove already holds; an opponent held at the start does not get it
// from this method.
void Enemy::Start() {
    playerRigidbody = gameObject().GetComponent<engine::Rigidbody>();
    playerCollider = gameObject().GetComponent<engine::CapsuleCollider>();
    if (canMove && playerAnimator) playerAnimator->SetBool(anim::CanRun, true);
    TakeRotationTargets();
    TakeDefaults();
}

void Enemy::FixedUpdate() {
    CheckPlayerState();
    // With a platform set and canMove true, each step adds a routine that waits kSteerDelay, so
    // several overlap (about five at 0.02 s steps). Each checks canNavigate and the wall flags
    // after its wait, so a landing in between cancels the push.
    StartCoroutine(NavigateToNextPlatform());
    // The run follows world +Z however the transform is turned: speed 10 over a 0.02 s step asks
    // for 0.2 units before the wall limit.
    if (canMoveForward && canMove) {
        float dt = engine::Time::deltaTime();
        transform().Translate(LimitedForwardMove(math::kForward * dt * forwardMoveSpeed), Space::World);
    }
    // In free air the body's tilt belongs to SteerToward; straightening it here as well would work
    // against that.
    if (!grounded && !onFrontWall && !onLeftWall && !onRightWall) return;
    StraightenBody();
    if (onFrontWall && canMove) MoveUp();
}

void Enemy::Update() {
    if (!forwarRaycastPosition) return;
    if (!grounded) return;
    // The ray can hit for many frames; Jump returns at once while canJump is false, so the extra
    // starts do nothing.
    if (Ray(forwarRaycastPosition, transform().forward(), kLookAhead)) StartCoroutine(Jump());
}

void Enemy::OnCollisionEnter(const engine::Collision& collision) {
    // Runners pass through each other after their first contact.
    if (!collision.collider || !collision.gameObject || !playerCollider) return;
    if (collision.gameObject->CompareTag("Enemy") || collision.gameObject->CompareTag("Player"))
        engine::Physics::IgnoreCollision(*playerCollider, *collision.collider);
}

// --- Sensing ---------------------------------------------------------------------------------

void Enemy::SenseFrontAndTop() {
    // As the player's runner: the rays reach as far as this step's forward move so that the move
    // can stop at the wall; the states use the state-check length.
    Vec3 forward = transform().forward();
    float reach = ForwardRayReach(raycastMaxDistance);
    // Reset first, or a wall found in an earlier step would go on limiting the forward move.
    wallAheadDistance = std::numeric_limits<float>::infinity();
    onFrontWallSecondary = WallAhead(raycastPositionTop, forward, reach, raycastMaxDistance);
    if (onFrontWallSecondary) forceDirection = kUpForce;
    onFrontWall = WallAhead(forwarRaycastPosition, forward, reach, raycastMaxDistance);
    if (onFrontWall) forceDirection = kUpForce;
    // The top ray starts a climb, but the foot ray ends it: ClimbUp waits for onFrontWall to
    // clear. Starts repeated meanwhile stop at canClimb.
    if (onFrontWallSecondary) {
        SetBool(animatorFrontWall, true);
        StartCoroutine(ClimbUp());
    } else {
        SetBool(animatorFrontWall, false);
    }
}

void Enemy::SenseSideWall(Vec3 direction, bool& onWall, int parameter, Vec3 jumpDirection) {
    if (engine::Physics::Raycast(transform().position(), direction, raycastMaxDistance, environment)) {
        onWall = true;
        if (!grounded)
            if (engine::Rigidbody* body = playerRigidbody.get()) {
                // Caps the slide down the wall: a vertical speed of -8 becomes -3, while a rise of
                // up to 30 is kept.
                Vec3 v = body->velocity();
                body->SetVelocity({v.x, math::Clamp(v.y, kWallSinkLimit, 30.f), v.z});
            }
        SetBool(parameter, true);
        forceDirection = jumpDirection;
    } else {
        onWall = false;
        SetBool(parameter, false);
    }
}

// The ground ray must precede the side walls, which read `grounded`. The order also settles
// forceDirection: the last hit wins, so a right wall overrides left wall, ground and front. With
// no hit the old value stays.
void Enemy::CheckPlayerState() {
    SenseFrontAndTop();
    // Nothing from here on turns the runner (rays, animator flags, a puff, a velocity clamp): one
    // read of its rotation serves the three rays.
    const Quat rotation = transform().rotation();
    const Vec3 right = rotation * math::kRight;
    if (Ray(forwarRaycastPosition, -(rotation * math::kUp), raycastMaxDistance)) {
        canNavigate = false;
        grounded = true;
        forceDirection = kUpForce;
        SetBool(animatorGrounded, true);
        // A puff already made waits for the runner to leave the ground: no routine to start.
        if (GameStarted() && canPuff) StartCoroutine(LandPuff());
    } else {
        grounded = false;
        if (!GameEnded()) canNavigate = true;
        SetBool(animatorGrounded, false);
    }
    SenseSideWall(-right, onLeftWall, animatorLeftWall, kLeftWallForce);
    SenseSideWall(right, onRightWall, animatorRightWall, kRightWallForce);
}

// --- Movement --------------------------------------------------------------------------------

void Enemy::StraightenBody() {
    if (!playerBody) return;
    engine::Transform& body = playerBody->transform();
    body.SetLocalRotation(math::Slerp(body.rotation(), math::kIdentity, rotationSmoothing));
}

void Enemy::ResetMovementValues() {
    RestoreSpeeds();
}

// Example: platform at local x 3 and distance 10, jumpStrength 5, dt 0.02, smoothTranslation 1
// give 10 × 5 × 0.02 = 1 along the opponent's right.
Vec3 Enemy::SteerToward(Vec3 platformPosition, float dt) {
    float lx = transform().InverseTransformPoint(platformPosition).x;
    Vec3 push{0.f};
    Quat target = math::kIdentity;
    if (lx < -kSteerDeadBand) {
        target = leftRotationTarget;
        push = -transform().right() * jumpStrength;
    } else if (lx > kSteerDeadBand) {
        target = rightRotationTarget;
        push = transform().right() * jumpStrength;
    }
    if (playerBody) {
        engine::Transform& body = playerBody->transform();
        body.SetLocalRotation(math::Slerp(body.rotation(), target, rotationSmoothing));
    }
    // Inside the dead band the body has already been turned back toward upright above; only the
    // force and the speed limit are skipped.
    if (push == Vec3(0.f)) return push;
    Vec3 acceleration =
        math::Distance(transform().position(), platformPosition) * push * dt * smoothTranslation;
    if (engine::Rigidbody* body = playerRigidbody.get()) {
        body->AddForce(acceleration, engine::ForceMode::Acceleration);  // acts over the next step
        Vec3 v = body->velocity();
        body->SetVelocity({math::Clamp(v.x, -kMaxSideSpeed, kMaxSideSpeed), v.y, v.z});
    }
    return acceleration;
}

// --- Helpers ---------------------------------------------------------------------------------

bool Enemy::GameStarted() const {
    // Without a GameManager both queries answer false: no landing puff, yet air steering stays
    // allowed.
    return play::GameManager::Instance && play::GameManager::Instance->gameStarted;
}

bool Enemy::GameEnded() const {
    return play::GameManager::Instance && play::GameManager::Instance->gameEnded;
}

}  // namespace gameplay
