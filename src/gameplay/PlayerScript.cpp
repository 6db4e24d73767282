/*
 * Drives the player's runner in fixed steps: read the stick, cast the sensing rays, filter the
 * stick by the walls found, then move. Sensing has to come before moving, because the wall flags,
 * the jump direction and the distance to the wall ahead are shared fields that the movement reads
 * in the same step. A separate look-ahead in the per-frame update starts jumps. The mode, and with
 * it the joystick and the movement code, is chosen half a second after the start.
 */
#include "gameplay/PlayerScript.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/present/Animator.h"
#include "engine/present/AudioSource.h"
#include "engine/present/ParticleSystem.h"
#include "engine/present/TrailRenderer.h"
#include "gameplay/FloatingJoystickAuto.h"
#include "gameplay/FloatingJoystickManual.h"
#include "gameplay/RunnerAnimation.h"
#include "menus/ChangeAnimator.h"
#include "menus/PlayerSound.h"
#include "play/GameManager.h"
#include "play/ProgressKeys.h"
#include "play/UIManager.h"

namespace gameplay {

using engine::Quat;
using engine::Space;
using engine::Vec3;
namespace math = engine::math;
namespace anim = runner_animation;

namespace {
constexpr float kTiltThreshold = 0.2f;
constexpr float kWalkDeflection = 0.65f;
// With a step of 0.02 s the factor is 0.2, so a fifth of the remaining angle is closed per step.
constexpr float kManualTurnRate = 10.f;  // × step length: the slerp factor toward the heading
}  // namespace

PlayerScript::PlayerScript() = default;

// Start schedules InitGame by its name, and this table ties that name to the method; renaming one
// without the other breaks the link.
std::span<const engine::MethodEntry> PlayerScript::InvokableMethods() const {
    static const engine::MethodEntry methods[] = {engine::Method<&PlayerScript::InitGame>("InitGame")};
    return methods;
}

// --- Rules -----------------------------------------------------------------------------------

PlayerScript::Axes PlayerScript::ApplyWallRules(float x, float y, bool onLeft, bool onRight, bool canMove) {
    // The right wall is tested first and so wins if both flags are set. On a right wall x = 0.6
    // becomes 0 while -0.6 passes. Both wall cases come before the canMove test, so a runner on a
    // wall can still steer away with canMove false.
    if (onRight) return {math::Clamp(x, -1.f, 0.f), y};
    if (onLeft) return {math::Clamp(x, 0.f, 1.f), y};
    if (!canMove) return {0.f, 0.f};
    return {x, y};
}

// A deflection of 0.2 gives 1.2 and is lifted to 3.2; 0.25 gives exactly 1.5 and stays there; a
// full push gives 6.
float PlayerScript::ManualForwardSpeed(float deflection) {
    float speed = 6.f * deflection;
    return speed < 1.5f ? speed + 2.f : speed;
}

// The old horizontal velocity is dropped, not scaled: facing (0, 0, 1) with velocity (3, -4, 5)
// yields (0, -1, 1.5).
Vec3 PlayerScript::WallRunVelocity(Vec3 forward, Vec3 velocity) {
    return {forward.x, math::Clamp(velocity.y, -1.f, 30.f), 1.5f * forward.z};
}

// --- Lifecycle -------------------------------------------------------------------------------

void PlayerScript::Start() {
    // The defaults are also taken here, so that a reset in the first half second (before
    // InitGame) restores the scene's values rather than zeros.
    TakeDefaults();
    Invoke("InitGame", 0.5f);
}

// Chooses the mode, then fetches the body parts and takes the defaults a second time. Speed values
// changed since Start therefore become the new defaults that later resets restore.
void PlayerScript::InitGame() {
    bool manual = play::IsOpenWorldMode(engine().prefs()) || testManual;
    if (manual) {
        climpUpRayCastMaxDistance = kClimbRayLength;
        jumpRayCastMaxDistance = kManualLookAhead;
        autoMove = false;
        if (playerAnimator) playerAnimator->SetBool(anim::CanRun, false);
    } else {
        jumpRayCastMaxDistance = kAutoLookAhead;
        climpUpRayCastMaxDistance = kClimbRayLength;
        autoMove = true;
        if (playerAnimator) playerAnimator->SetFloat(anim::RunVal, 1.f);
    }
    playerRigidbody = gameObject().GetComponent<engine::Rigidbody>();
    playerCollider = gameObject().GetComponent<engine::CapsuleCollider>();
    TakeRotationTargets();
    TakeDefaults();
}

void PlayerScript::FixedUpdate() {
    float x = 0.f, y = 0.f;
    const play::UIManager* ui = play::UIManager::Instance;
    if (autoMove) {
        // Without a UI or a stick the axes stay 0; sensing still runs, and in auto mode so does
        // the forward run.
        if (ui && ui->AutoJoyStick) {
            x = ui->AutoJoyStick->Horizontal();
            y = ui->AutoJoyStick->Vertical();
        }
        CheckPlayerStateAuto();
    } else {
        if (ui && ui->ManualJoystick) {
            x = ui->ManualJoystick->input.x;
            y = ui->ManualJoystick->input.y;
        }
        CheckPlayerStateManual();
    }
    // Uses the flags the sensing call above has just written. Manual sensing leaves the two
    // side-wall flags untouched.
    Axes axes = ApplyWallRules(x, y, onLeftWall, onRightWall, canMove);
    if (autoMove)
        codeForAutoMove(axes.mX, axes.mY);
    else
        codeForManualMovement(axes.mX, axes.mY);
}

void PlayerScript::Update() {
    // The look-ahead distance is 0 until InitGame, which keeps the runner from jumping before its
    // mode is known.
    if (!raycastPositionBottom || jumpRayCastMaxDistance <= 0.f) return;
    auto hit = engine::Physics::Raycast(raycastPositionBottom->transform().position(), transform().forward(),
                                        jumpRayCastMaxDistance, environment);
    if (!hit || !grounded) return;
    // A small angle between the surface normal and up means a ramp to walk on: with the limit at
    // 45, a 30 degree slope is ignored and an upright wall at 90 is jumped.
    if (testManual && math::Angle(hit->normal, math::kUp) < maxJumpableSlopeAngle) return;
    // An obstacle can stay in range for several frames; the canJump gate ends the extra routines
    // at once.
    StartCoroutine(Jump());
}

// --- Sensing ---------------------------------------------------------------------------------

void PlayerScript::SenseFrontAndTop() {
    // The two rays reach past the climb length when this step's forward move is longer, so that
    // the move can stop at a wall ahead (see LimitedForwardMove); the states use the climb length.
    Vec3 forward = transform().forward();
    float reach = ForwardRayReach(climpUpRayCastMaxDistance);
    // Reset before both rays, since WallAhead only ever lowers it to the nearer hit. Infinity
    // means that nothing was found and the forward move is not shortened.
    wallAheadDistance = std::numeric_limits<float>::infinity();
    // True only for a hit within the climb length; a hit farther out still records its distance
    // for the move limit.
    if (WallAhead(raycastPositionBottom, forward, reach, climpUpRayCastMaxDistance)) {
        onFrontWall = true;
        forceDirection = kUpForce;
    } else {
        onFrontWall = false;
    }
    if (WallAhead(raycastPositionTop, forward, reach, climpUpRayCastMaxDistance)) {
        onFrontWallSecondary = true;
        forceDirection = kUpForce;
        SetBool(animatorFrontWall, true);
        // Requested on every step in which the top ray hits; canClimb lets only one climb run at a
        // time.
        StartCoroutine(ClimbUp());
        // Also repeated on each such step, so speed and jump gains are lost once a climb begins.
        ResetMovementValues();
    } else {
        onFrontWallSecondary = false;
        SetBool(animatorFrontWall, false);
    }
}

// Casts along the runner's own down axis, so the ray tilts with the root. A missing foot marker
// counts as being airborne. Puffs and footsteps wait for the race to run, but the grounded state
// is kept up to date before that too.
void PlayerScript::SenseGround(bool footsteps) {
    bool running = RaceRunning();
    if (raycastPositionBottom &&
        Ray(raycastPositionBottom->transform().position(), -transform().up(), kGroundRayLength)) {
        grounded = true;
        forceDirection = kUpForce;
        SetBool(animatorGrounded, true);
        if (running) {
            // A puff already made waits for the runner to leave the ground: no routine to start.
            if (canPuff) StartCoroutine(LandPuff());
            if (footsteps && !testManual) {
                if (engine::AudioSource* audio = RunnerAudio()) {
                    // The footstep loop is (re)started only when it is not already playing:
                    // restarting it every step would keep it at its first 20 ms.
                    const auto& walk = menus::PlayerSound::Instance->walkSound;
                    // Both tests are needed: the source may hold another clip, or hold this one
                    // without playing it.
                    bool walking = audio->clip == walk && audio->mainClipPlaying();
                    audio->clip = walk;
                    audio->loop = true;
                    if (!walking) audio->Play();
                    audio->SetVolume(1.f);
                }
            }
        }
    } else {
        if (running) StopFootsteps();
        grounded = false;
        SetBool(animatorGrounded, false);
    }
}

// Casts from the root's position instead of a marker. On a hit it also replaces the jump
// direction, so that the next jump pushes off this wall.
void PlayerScript::SenseSideWall(Vec3 direction, bool& onWall, int parameter, Vec3 jumpDirection) {
    if (Ray(transform().position(), direction, climpUpRayCastMaxDistance)) {
        onWall = true;
        SetBool(parameter, true);
        // A grounded runner beside a wall keeps its velocity; only an airborne one is held up and
        // driven along the wall.
        if (!grounded)
            if (engine::Rigidbody* body = playerRigidbody.get())
                body->SetVelocity(WallRunVelocity(transform().forward(), body->velocity()));
        forceDirection = jumpDirection;
    } else {
        onWall = false;
        SetBool(parameter, false);
    }
}

// The order sets the priority of the jump direction, as later hits overwrite earlier ones: a
// runner on the ground touching a right wall jumps with kRightWallForce, and the right wall also
// beats the left.
void PlayerScript::CheckPlayerStateAuto() {
    SenseFrontAndTop();
    SenseGround(/*footsteps=*/true);
    SenseSideWall(-transform().right(), onLeftWall, animatorLeftWall, kLeftWallForce);
    SenseSideWall(transform().right(), onRightWall, animatorRightWall, kRightWallForce);
}

void PlayerScript::CheckPlayerStateManual() {
    SenseFrontAndTop();
    SenseGround(/*footsteps=*/false);
}

// --- Movement --------------------------------------------------------------------------------

void PlayerScript::codeForAutoMove(float mX, float /*mY*/) {
    float dt = engine::Time::deltaTime();
    // ClimbUp clears canMoveForward, so during a climb the runner rises and strafes without
    // running on.
    if (canMoveForward && canMove)
        transform().Translate(LimitedForwardMove(math::kForward * dt * forwardMoveSpeed), Space::World);
    if (onFrontWall || onFrontWallSecondary) MoveUp();
    ApplyAirRules(dt);
    transform().Translate(math::kRight * dt * strafeSpeed * mX, Space::World);
    TiltBody(mX);
}

// Any of the four contacts restarts the air time. In free air the sideways velocity is removed on
// each step while fall and Z speed stay: (2, -3, 4) becomes (0, -3, 4).
void PlayerScript::ApplyAirRules(float dt) {
    if (grounded || onRightWall || onLeftWall || onFrontWall) {
        onAirTime = 0.f;
        return;
    }
    onAirTime += dt;
    if (engine::Rigidbody* body = playerRigidbody.get()) {
        Vec3 v = body->velocity();
        body->SetVelocity({0.f, v.y, v.z});
    }
}

// Turns only the model, not the root whose axes aim the rays. A stick within the threshold eases
// it back to identity, and a front wall takes precedence over a side wall in choosing the target.
void PlayerScript::TiltBody(float mX) {
    Quat target = math::kIdentity;
    bool onSideWall = onLeftWall || onRightWall;
    if (mX < -kTiltThreshold || mX > kTiltThreshold) {
        bool left = mX < 0.f;
        // Steering away from a side wall leaves the model's rotation as it is.
        if (onSideWall && !onFrontWall) return;
        if (onFrontWall)
            target = left ? frontRotationTargetLeft : frontRotationTargetRight;
        else
            target = left ? leftRotationTarget : rightRotationTarget;
    }
    if (!playerBody) return;
    engine::Transform& body = playerBody->transform();
    // The fraction is per call and not scaled by time, so a different physics step length would
    // change how fast the model turns.
    body.SetRotation(math::Slerp(body.rotation(), target, rotationSmoothing));
}

void PlayerScript::codeForManualMovement(float mX, float mY) {
    engine::Rigidbody* body = playerRigidbody.get();
    // Without a rigidbody nothing below runs, the climb lift included.
    if (!body) return;
    float dt = engine::Time::deltaTime();
    if (canMove) {
        float m = std::sqrt(mX * mX + mY * mY);
        // Overwritten on each step, so a speed gain from elsewhere does not last here. Sensing ran
        // earlier and used the previous step's value for its ray reach.
        forwardMoveSpeed = ManualForwardSpeed(m);
        if (playerAnimator) playerAnimator->SetFloat(anim::RunVal, m);
        Vec3 v{mX, 0.f, mY};
        // Caps a diagonal push: (1, 1) has length 1.41 and becomes about (0.71, 0.71).
        if (math::Magnitude(v) > 1.f) v = math::Normalize(v);
        float d = math::Magnitude(v);
        if (playerAnimator) playerAnimator->SetBool(anim::CanRun, d > 0.f);
        ManualFootsteps(d);
        if (d > 0.f) {
            // The Y freeze is lifted only while the stick is pushed, so that the body can turn;
            // releasing the stick freezes all rotation again.
            body->SetConstraints(body->constraints() & ~engine::RigidbodyConstraints::FreezeRotationY);
            Vec3 camForward = math::kForward, camRight = math::kRight;
            if (ManualCameraTransform) {
                camForward = ManualCameraTransform->transform().forward();
                camRight = ManualCameraTransform->transform().right();
            }
            // Flattening keeps a pitched camera from steering the runner into the ground, and
            // normalizing restores the lost length: (0, -0.6, 0.8) becomes (0, 0, 1). The camera
            // must not look straight up or down, as no heading would be left.
            camForward.y = 0.f;
            camRight.y = 0.f;
            camForward = math::Normalize(camForward);
            camRight = math::Normalize(camRight);
            Vec3 dir = v.x * camRight + v.z * camForward;
            // With x as the first argument the angle is measured from +Z: a direction of (1, 0, 0)
            // gives 90 degrees.
            Quat heading = math::AngleAxis(std::atan2(dir.x, dir.z) * math::kRad2Deg, math::kUp);
            body->MoveRotation(math::Slerp(body->rotation(), heading, kManualTurnRate * dt));
            // Deflection counts twice, in the speed and in the length of dir: half a push moves at
            // 3 × 0.5 = 1.5 units per second.
            transform().Translate(LimitedForwardMove(dir * dt * forwardMoveSpeed), Space::World);
        } else {
            body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
        }
    }
    // Outside the canMove block, so a climb goes on while walking is blocked.
    if (onFrontWall || onFrontWallSecondary) MoveUp();
    ApplyAirRules(dt);
}

// PlaySoundWalk remembers that the loop was started, so a steady push does not restart it on every
// step. A deflection of exactly 0.65 counts as silent.
void PlayerScript::ManualFootsteps(float deflection) {
    engine::AudioSource* audio = RunnerAudio();
    if (!audio) return;
    if (deflection > kWalkDeflection) {
        if (!PlaySoundWalk) {
            audio->clip = menus::PlayerSound::Instance->walkSound;
            audio->Play();
            audio->loop = true;
            PlaySoundWalk = true;
        }
    } else {
        StopFootsteps();
        PlaySoundWalk = false;
    }
}

void PlayerScript::StopFootsteps() const {
    // Clearing the clip ends the loop with the next audio update while the one-shots on the same
    // source (the jump voice, the landing) play on; stopping the source would cut them off.
    if (engine::AudioSource* audio = RunnerAudio()) {
        audio->clip = nullptr;
        audio->loop = false;
    }
}

// Undoes what boost volumes add. With the particle limit at 0 their steps of 50 build up afresh,
// and the trail stays hidden until something activates it again.
void PlayerScript::ResetMovementValues() {
    RestoreSpeeds();
    if (speedEffect) {
        speedEffect->Stop(true, engine::StopBehavior::StopEmittingAndClear);
        speedEffect->main.maxParticles = 0;
    }
    if (trailEffect) trailEffect->gameObject().SetActive(false);
}

// --- Helpers ---------------------------------------------------------------------------------

bool PlayerScript::RaceRunning() const {
    // Without a GameManager no race is running, which silences puffs and auto-mode footsteps.
    return play::GameManager::Instance && play::GameManager::Instance->gameStarted;
}

// A non-null result implies that PlayerSound::Instance exists; callers rely on this when they read
// its clips without another check.
engine::AudioSource* PlayerScript::RunnerAudio() const {
    return menus::PlayerSound::Instance ? menus::PlayerSound::Instance->audio.get() : nullptr;
}

void PlayerScript::PlayOneShot(const std::shared_ptr<const engine::AudioClip>& clip) const {
    if (engine::AudioSource* audio = RunnerAudio(); audio && clip) audio->PlayOneShot(clip);
}

void PlayerScript::PlayJumpVoice() const {
    if (!menus::PlayerSound::Instance) return;
    const play::GameManager* game = play::GameManager::Instance;
    // Falls back to the standard voice when the game manager or its animator script is absent.
    bool female = game && game->changeAnimatorScript && game->changeAnimatorScript->FemalJumpAudio;
    PlayOneShot(female ? menus::PlayerSound::Instance->FemaleJump : menus::PlayerSound::Instance->jumpSound);
}

// Uses the direction left by the latest sensing. In manual mode, direction (0, 1, 0), strength 7
// and a forward strength of 3 while facing +Z give (0, 7, 3); auto mode gives (0, 7, 0).
Vec3 PlayerScript::JumpImpulse() const {
    Vec3 impulse = forceDirection * jumpStrength;
    if (!autoMove) impulse += transform().forward() * forwardJumpStrength;
    return impulse;
}

}  // namespace gameplay
