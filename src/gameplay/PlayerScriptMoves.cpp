// The parkour moves of PlayerScript that are its own (the shared ones are RunnerBody's, with the
// sounds below as their hooks). Each is a routine: its first step runs when the caller starts
// it (on any component); a wait counts scaled game time or tests its condition once per frame.
// A routine that outlives the runner ends at its next step.
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/present/Animator.h"
#include "engine/present/ParticleSystem.h"
#include "gameplay/PlayerScript.h"
#include "gameplay/RunnerAnimation.h"
#include "menus/PlayerSound.h"

namespace gameplay {

using engine::Vec3;
namespace anim = runner_animation;

namespace {
constexpr float kJumpCooldown = 0.1f;
constexpr float kOpenWorldJumpCooldown = 2.f;
constexpr float kVaultSeconds = 0.3f;
constexpr float kClimbEndRise = 0.5f;
constexpr float kManualClimbEndShift = -0.5f;  // along X
}  // namespace

engine::Routine PlayerScript::Jump() {
    if (!canJump) co_return;
    engine::Handle<PlayerScript> self(this);
    PlayJumpVoice();
    ZeroVelocity();
    if (jumpPuff) {
        jumpPuff->Stop();
        jumpPuff->Play();
    }
    canJump = false;
    Impulse(JumpImpulse());
    grounded = false;
    SetBool(animatorGrounded, false);
    SetTrigger(animatorJump);
    co_await engine::WaitForSeconds{kJumpCooldown};
    if (!self) co_return;
    canJump = true;
    // A jump consumes any extra strength that boosts gave.
    if (jumpStrength > defaultJumpStrength) jumpStrength = defaultJumpStrength;
}

engine::Routine PlayerScript::JumpOpenWorld() {
    if (!canJump) co_return;
    engine::Handle<PlayerScript> self(this);
    canJump = false;
    PlayJumpVoice();  // once, whether or not the general sound manager exists
    ZeroVelocity();
    if (jumpPuff) {
        jumpPuff->Stop();
        jumpPuff->Play();
    }
    Impulse(JumpImpulse());
    grounded = false;
    SetBool(animatorGrounded, false);
    SetTrigger(animatorJump);
    co_await engine::WaitForSeconds{kJumpCooldown};
    if (!self) co_return;
    if (jumpStrength > defaultJumpStrength) jumpStrength = defaultJumpStrength;
    co_await engine::WaitForSeconds{kOpenWorldJumpCooldown};
    if (!self) co_return;
    canJump = true;
}

engine::Routine PlayerScript::ClimbUp() {
    if (!canClimb) co_return;
    engine::Handle<PlayerScript> self(this);
    ZeroVelocity();
    strafeSpeed = kClimbStrafeSpeed;
    canMoveForward = false;
    canClimb = false;
    SetGravity(false);
    onFrontWall = true;
    SetBool(animatorFrontWall, true);
    // Meanwhile the movement lifts the runner on every step in which a front or top ray hits.
    co_await engine::WaitUntil{[&self] { return !self || !self->onFrontWallSecondary; }};
    if (!self) co_return;
    StartCoroutine(JumpOverObstacles());
    Vec3 at = transform().position();
    transform().SetPosition(at + Vec3(autoMove ? 0.f : kManualClimbEndShift, kClimbEndRise, 0.f));
    SetBool(animatorFrontWall, false);
    SetGravity(true);
    canMoveForward = true;
    canClimb = true;
    strafeSpeed = defaultStrafeSpeed;
}

// Called by the shared slide and landing moves as they start.
void PlayerScript::OnSlideStarted() {
    if (menus::PlayerSound::Instance) PlayOneShot(menus::PlayerSound::Instance->slipSound);
}

void PlayerScript::OnLandPuffStarted() {
    if (i != 0) {
        if (menus::PlayerSound::Instance) PlayOneShot(menus::PlayerSound::Instance->landSound);
    } else {
        i = 1;  // the first landing of the level is silent
    }
}

engine::Routine PlayerScript::Vault() {
    if (!canVault) co_return;
    engine::Handle<PlayerScript> self(this);
    PlayJumpVoice();
    canJump = false;
    canVault = false;
    float pick = engine().random().value();  // drawn with or without a model, so runs stay repeatable
    if (playerAnimator) {
        playerAnimator->SetFloat(anim::RunJum, pick);
        playerAnimator->SetTrigger(anim::Vault);
    }
    Impulse(forceDirection * kVaultStrength);  // the velocity is kept
    co_await engine::WaitForSeconds{kVaultSeconds};
    if (!self) co_return;
    canJump = true;
    canVault = true;
}

}  // namespace gameplay
