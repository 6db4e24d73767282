#pragma once
// The player's runner. Every physics step it reads the on-screen joystick, senses its
// surroundings with short rays (front, top, ground, and in auto mode the two side walls) and moves;
// every frame it looks ahead for something to jump at. Its parkour moves are routines returned by
// the operations of their names; the caller starts them on a component of its choice.
//
// Auto mode (rooftop races): runs along +Z by itself, the stick's x strafes along +X and tilts the
// model; side walls are run along, walls ahead climbed. Manual mode (open world): walks toward the
// pushed direction relative to the manual camera, faster with more deflection.
//
// The action gates (`can...`) keep each move from starting twice: routines started while a move
// is under way end at once.
#include <memory>
#include <span>

#include "gameplay/RunnerBody.h"

namespace engine {
struct AudioClip;
class AudioSource;
class TrailRenderer;
}  // namespace engine

namespace gameplay {

class PlayerScript final : public RunnerBody {
public:
    // Ray lengths (units).
    static constexpr float kClimbRayLength = 0.35f;  // front, top and side-wall rays
    static constexpr float kGroundRayLength = 0.35f;
    static constexpr float kAutoLookAhead = 2.f;
    static constexpr float kManualLookAhead = 1.f;
    static constexpr float kClimbStrafeSpeed = 2.f;

    PlayerScript();

    // --- Gates written by other components (canMove is the runner's own) ---
    using RunnerBody::canMoveForward;

    // --- Scene values beyond the runner's own (the defaults are taken when the component starts
    // and again in InitGame) ---
    float forwardJumpStrength = 3.f;
    float maxJumpableSlopeAngle = 45.f;  // degrees; only with testManual
    bool testManual = false;             // forces manual mode and the slope rule

    float onAirTime = 0.f;  // seconds since the last ground or wall contact

    // --- Scene references (InitGame takes the root's own rigidbody and collider) ---
    engine::Handle<engine::GameObject> raycastPositionBottom;  // ray origin at foot height
    engine::Handle<engine::ParticleSystem> speedEffect, speedUpEffect;
    engine::Handle<engine::TrailRenderer> trailEffect;
    engine::Handle<engine::ParticleSystem> confettiEffect, fallingConfetti;
    engine::Handle<engine::GameObject> ManualCameraTransform;  // its heading defines manual directions
    engine::Handle<engine::GameObject> rood;                   // shown during a zipline ride

    // --- Operations ---
    void InitGame();
    void CheckPlayerStateAuto();
    void CheckPlayerStateManual();
    void codeForAutoMove(float mX, float mY);
    void codeForManualMovement(float mX, float mY);
    void ResetMovementValues();

    // The parkour moves of this runner's own; each returns a routine that the caller starts.
    engine::Routine Jump();
    engine::Routine JumpOpenWorld();
    engine::Routine ClimbUp();
    engine::Routine Vault();

    // --- Rules, as pure functions ---
    struct Axes {
        float mX = 0.f, mY = 0.f;
    };
    // A runner on a wall can only push away from it; without a wall and with canMove false the
    // stick does nothing.
    static Axes ApplyWallRules(float x, float y, bool onLeftWall, bool onRightWall, bool canMove);
    // Manual mode: 6 × deflection, plus 2 while that is below 1.5.
    static float ManualForwardSpeed(float deflection);
    // Airborne beside a wall: sinks at most 1 unit/s, rises at most 30; the horizontal velocity
    // becomes the forward axis with its forward component scaled by 1.5.
    static engine::Vec3 WallRunVelocity(engine::Vec3 forward, engine::Vec3 velocity);

    // --- Read-only views of private state (tests, debug displays) ---
    bool autoMoveMode() const { return autoMove; }
    bool CanPuff() const { return canPuff; }
    float LookAheadDistance() const { return jumpRayCastMaxDistance; }

    std::span<const engine::MethodEntry> InvokableMethods() const override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

protected:
    void OnSlideStarted() override;
    void OnLandPuffStarted() override;

private:
    void SenseFrontAndTop();
    void SenseGround(bool footsteps);
    void SenseSideWall(engine::Vec3 direction, bool& onWall, int parameter, engine::Vec3 jumpDirection);
    void ApplyAirRules(float dt);
    void TiltBody(float mX);
    void ManualFootsteps(float deflection);
    void StopFootsteps() const;
    bool RaceRunning() const;
    engine::AudioSource* RunnerAudio() const;
    void PlayOneShot(const std::shared_ptr<const engine::AudioClip>& clip) const;
    void PlayJumpVoice() const;
    engine::Vec3 JumpImpulse() const;

    float climpUpRayCastMaxDistance = kClimbRayLength;
    float jumpRayCastMaxDistance = 0.f;  // no look-ahead until InitGame has chosen the mode
    bool autoMove = false;
    bool PlaySoundWalk = false;
    int i = 0;  // 0 until the first landing of the level
};

}  // namespace gameplay
