// The opponent's own parkour moves and its air steering, as routines (the moves it makes as the
// player's runner does are RunnerBody's). They differ from the player's runner in the points its
// description lists: no sounds, no forward part in jumps, a longer jump cooldown, a climb that ends
// when the foot ray clears.
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/present/Animator.h"
#include "engine/present/ParticleSystem.h"
#include "gameplay/Enemy.h"
#include "gameplay/RunnerAnimation.h"

namespace gameplay {

using engine::Vec3;
namespace anim = runner_animation;

namespace {
constexpr float kJumpCooldown = 0.2f;
constexpr float kVaultSeconds = 0.3f;
constexpr float kClimbEndRise = 0.5f;
}  // namespace

engine::Routine Enemy::Jump() {
    if (!canJump) co_return;
    engine::Handle<Enemy> self(this);
    canNavigate = true;
    ZeroVelocity();
    if (jumpPuff) {
        jumpPuff->Stop();
        jumpPuff->Play();
    }
    canJump = false;
    Impulse(forceDirection * jumpStrength);
    grounded = false;
    SetBool(animatorGrounded, false);
    SetTrigger(animatorJump);
    co_await engine::WaitForSeconds{kJumpCooldown};
    if (!self) co_return;
    canJump = true;
    if (jumpStrength > defaultJumpStrength) jumpStrength = defaultJumpStrength;
}

engine::Routine Enemy::ClimbUp() {
    if (!canClimb) co_return;
    engine::Handle<Enemy> self(this);
    ResetMovementValues();
    ZeroVelocity();
    strafeSpeed = kClimbStrafeSpeed;
    canMoveForward = false;
    canClimb = false;
    SetGravity(false);
    onFrontWall = true;
    SetBool(animatorFrontWall, true);
    co_await engine::WaitUntil{[&self] { return !self || !self->onFrontWall; }};
    if (!self) co_return;
    StartCoroutine(JumpOverObstacles());
    transform().SetPosition(transform().position() + Vec3(0.f, kClimbEndRise, 0.f));
    SetBool(animatorFrontWall, false);
    SetGravity(true);
    canMoveForward = true;
    canClimb = true;
    strafeSpeed = defaultStrafeSpeed;
}

engine::Routine Enemy::Vault() {
    if (!canVault) co_return;
    engine::Handle<Enemy> self(this);
    canJump = false;
    canVault = false;
    if (playerAnimator) playerAnimator->SetTrigger(anim::Vault);
    Impulse(forceDirection * kVaultStrength);
    co_await engine::WaitForSeconds{kVaultSeconds};
    if (!self) co_return;
    canJump = true;
    canVault = true;
}

engine::Routine Enemy::NavigateToNextPlatform() {
    if (!nearestPlatform || !canMove) co_return;
    engine::Handle<Enemy> self(this);
    co_await engine::WaitForSeconds{kSteerDelay};
    if (!self || !canNavigate || onLeftWall || onRightWall || onFrontWall || !nearestPlatform) co_return;
    SteerToward(nearestPlatform->transform().position(), engine::Time::deltaTime());
}

}  // namespace gameplay
