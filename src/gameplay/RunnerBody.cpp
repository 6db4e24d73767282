#include "gameplay/RunnerBody.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/present/Animator.h"
#include "engine/present/ParticleSystem.h"
#include "gameplay/RunnerAnimation.h"

namespace gameplay {

using engine::Space;
using engine::Vec3;
namespace math = engine::math;
namespace anim = runner_animation;

namespace {
constexpr float kObstacleJumpCooldown = 0.3f;
constexpr float kSlideSeconds = 0.5f;
}  // namespace

RunnerBody::RunnerBody()
    : animatorGrounded(engine::Animator::StringToHash(anim::Grounded)),
      animatorLeftWall(engine::Animator::StringToHash(anim::LeftWall)),
      animatorRightWall(engine::Animator::StringToHash(anim::RightWall)),
      animatorFrontWall(engine::Animator::StringToHash(anim::FrontWall)),
      animatorJump(engine::Animator::StringToHash(anim::Jump)),
      animatorSlide(engine::Animator::StringToHash(anim::Slide)) {}

// --- Moves -----------------------------------------------------------------------------------
// Each is a routine: its first step runs when the caller starts it (on any component); a wait
// counts scaled game time or tests its condition once per frame. A routine that outlives the
// runner ends at its next step.

void RunnerBody::MoveUp() {
    ZeroVelocity();
    transform().Translate(transform().up() * upMoveSpeed * engine::Time::deltaTime(), Space::World);
}

engine::Routine RunnerBody::JumpOverObstacles() {
    if (!canJump) co_return;
    engine::Handle<RunnerBody> self(this);
    ZeroVelocity();
    canJump = false;
    Impulse(forceDirection * obstaclesJumpStrength);
    grounded = false;
    SetBool(animatorGrounded, false);
    if (playerAnimator) playerAnimator->SetTrigger(anim::JumpOverObstacles);
    co_await engine::WaitForSeconds{kObstacleJumpCooldown};
    if (!self) co_return;
    canJump = true;
}

engine::Routine RunnerBody::PerformSlide() {
    if (!canSlide) co_return;
    engine::Handle<RunnerBody> self(this);
    OnSlideStarted();
    canSlide = false;
    SetTrigger(animatorSlide);
    co_await engine::WaitForSeconds{kSlideSeconds};
    if (!self) co_return;
    canSlide = true;
}

engine::Routine RunnerBody::LandPuff() {
    if (!canPuff) co_return;
    engine::Handle<RunnerBody> self(this);
    OnLandPuffStarted();
    canPuff = false;
    if (landPuff) {
        landPuff->Stop(true, engine::StopBehavior::StopEmittingAndClear);
        landPuff->Play();
    }
    co_await engine::WaitUntil{[&self] { return !self || !self->grounded; }};
    if (!self) co_return;
    canPuff = true;
}

// --- Sensing ---------------------------------------------------------------------------------

bool RunnerBody::Ray(Vec3 origin, Vec3 direction, float length) const {
    return engine::Physics::Raycast(origin, direction, length, environment).has_value();
}

bool RunnerBody::Ray(const engine::Handle<engine::GameObject>& from, Vec3 direction, float length) const {
    if (!from) return false;
    return Ray(from->transform().position(), direction, length);
}

float RunnerBody::BodyRadius() const {
    return playerCollider ? playerCollider->radius() : 0.f;
}

float RunnerBody::ForwardRayReach(float stateLength) const {
    return std::max(stateLength,
                    BodyRadius() + forwardMoveSpeed * engine::Time::deltaTime() + kWallClearance);
}

bool RunnerBody::WallAhead(const engine::Handle<engine::GameObject>& marker, Vec3 forward, float reach,
                           float stateLength) {
    if (!marker) return false;
    auto hit = engine::Physics::Raycast(marker->transform().position(), forward, reach, environment);
    if (!hit) return false;
    wallAheadDistance = std::min(wallAheadDistance, hit->distance);
    return hit->distance <= stateLength;
}

Vec3 RunnerBody::LimitedForwardMove(Vec3 move) const {
    // A runner pressed against a wall is moved into it every step; the physics step pushes a moved
    // body out of static geometry only by part of the overlap, so the overlap would grow until the
    // body sinks into the wall. The move along the runner's forward axis therefore stops where the
    // body would touch what the front or top ray found this step.
    Vec3 forward = transform().forward();
    float along = glm::dot(move, forward);
    float room = std::max(0.f, wallAheadDistance - BodyRadius() - kWallClearance);
    return along > room ? move - forward * (along - room) : move;
}

// --- Helpers ---------------------------------------------------------------------------------

void RunnerBody::TakeDefaults() {
    defaultForwardMoveSpeed = forwardMoveSpeed;
    defaultJumpStrength = jumpStrength;
    defaultObstaclesJumpStrength = obstaclesJumpStrength;
    defaultStrafeSpeed = strafeSpeed;
    defaultUpMoveSpeed = upMoveSpeed;
}

void RunnerBody::TakeRotationTargets() {
    leftRotationTarget = math::AngleAxis(-45.f, math::kUp);
    rightRotationTarget = math::AngleAxis(45.f, math::kUp);
    frontRotationTargetLeft = math::AngleAxis(20.f, math::kForward);
    frontRotationTargetRight = math::AngleAxis(-20.f, math::kForward);
}

void RunnerBody::RestoreSpeeds() {
    strafeSpeed = defaultStrafeSpeed;
    forwardMoveSpeed = defaultForwardMoveSpeed;
    jumpStrength = defaultJumpStrength;
    if (playerAnimator) playerAnimator->speed = kResetAnimatorSpeed;
}

void RunnerBody::ZeroVelocity() const {
    if (engine::Rigidbody* body = playerRigidbody.get()) body->SetVelocity(Vec3(0.f));
}

void RunnerBody::Impulse(Vec3 impulse) const {
    if (engine::Rigidbody* body = playerRigidbody.get()) body->AddForce(impulse, engine::ForceMode::Impulse);
}

void RunnerBody::SetGravity(bool on) const {
    if (engine::Rigidbody* body = playerRigidbody.get()) body->SetUseGravity(on);
}

void RunnerBody::SetBool(int hash, bool value) const {
    if (playerAnimator) playerAnimator->SetBool(hash, value);
}

void RunnerBody::SetTrigger(int hash) const {
    if (playerAnimator) playerAnimator->SetTrigger(hash);
}

}  // namespace gameplay
