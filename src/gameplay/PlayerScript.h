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
#include <limits>
#include <memory>
#include <span>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
struct AudioClip;
class AudioSource;
class CapsuleCollider;
class ParticleSystem;
class Rigidbody;
class TrailRenderer;
}  // namespace engine

namespace gameplay {

class PlayerScript : public engine::Component {
public:
    // Ray lengths (units).
    static constexpr float kClimbRayLength = 0.35f;  // front, top and side-wall rays
    static constexpr float kGroundRayLength = 0.35f;
    static constexpr float kAutoLookAhead = 2.f;
    static constexpr float kManualLookAhead = 1.f;
    static constexpr float kClimbStrafeSpeed = 2.f;
    static constexpr float kVaultStrength = 3.f;
    static constexpr float kResetAnimatorSpeed = 1.2f;

    PlayerScript();

    // --- Gates written by other components ---
    bool canMoveForward = true;  // auto-run allowed; false while climbing
    bool canMove = true;         // input moves the runner at all (the level controller holds it)

    // --- Scene values: speeds in units per second, strengths as impulses ---
    float forwardMoveSpeed = 7.f;
    float upMoveSpeed = 4.f;
    float strafeSpeed = 5.f;
    float jumpStrength = 6.5f;
    float obstaclesJumpStrength = 5.f;
    float forwardJumpStrength = 3.f;
    float rotationSmoothing = 0.15f;     // per step, not scaled by time
    float maxJumpableSlopeAngle = 45.f;  // degrees; only with testManual
    int environment = 0;                 // layer mask of everything the rays consider
    bool testManual = false;             // forces manual mode and the slope rule

    // Taken from the values above when the component starts and again in InitGame.
    float defaultForwardMoveSpeed = 0.f;
    float defaultUpMoveSpeed = 0.f;
    float defaultStrafeSpeed = 0.f;
    float defaultJumpStrength = 0.f;
    float defaultObstaclesJumpStrength = 0.f;

    float onAirTime = 0.f;  // seconds since the last ground or wall contact

    // --- Sensing, written every physics step ---
    bool grounded = false;
    bool onFrontWall = false;
    bool onFrontWallSecondary = false;
    bool onLeftWall = false;
    bool onRightWall = false;

    // --- Scene references ---
    engine::Handle<engine::GameObject> raycastPositionBottom;  // ray origin at foot height
    engine::Handle<engine::GameObject> raycastPositionTop;     // ray origin at head height
    engine::Handle<engine::Rigidbody> playerRigidbody;         // InitGame takes the root's own
    engine::Handle<engine::Animator> playerAnimator;
    engine::Handle<engine::CapsuleCollider> playerCollider;  // InitGame takes the root's own
    engine::Handle<engine::GameObject> playerBody;           // the visible model, tilted and turned
    engine::Handle<engine::ParticleSystem> jumpPuff, landPuff;
    engine::Handle<engine::ParticleSystem> speedEffect, speedUpEffect;
    engine::Handle<engine::TrailRenderer> trailEffect;
    engine::Handle<engine::ParticleSystem> confettiEffect, fallingConfetti;
    engine::Handle<engine::GameObject> ManualCameraTransform;  // its heading defines manual directions
    engine::Handle<engine::GameObject> rood;                   // shown during a zipline ride
    engine::Handle<engine::GameObject> lastCheckpoint;         // where a revive puts the runner

    // --- Animation parameter hashes, computed when the component is created ---
    const int animatorGrounded;
    const int animatorLeftWall;
    const int animatorRightWall;
    const int animatorFrontWall;
    const int animatorJump;
    const int animatorSlide;

    // --- Operations ---
    void InitGame();
    void CheckPlayerStateAuto();
    void CheckPlayerStateManual();
    void codeForAutoMove(float mX, float mY);
    void codeForManualMovement(float mX, float mY);
    void MoveUp();
    void ResetMovementValues();

    // The parkour moves; each returns a routine that the caller starts.
    engine::Routine Jump();
    engine::Routine JumpOpenWorld();
    engine::Routine ClimbUp();
    engine::Routine JumpOverObstacles();
    engine::Routine PerformSlide();
    engine::Routine LandPuff();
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
    engine::Vec3 ForceDirection() const { return forceDirection; }
    bool CanJump() const { return canJump; }
    bool CanClimb() const { return canClimb; }
    bool CanSlide() const { return canSlide; }
    bool CanPuff() const { return canPuff; }
    bool CanVault() const { return canVault; }
    float LookAheadDistance() const { return jumpRayCastMaxDistance; }

    std::span<const engine::MethodEntry> InvokableMethods() const override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    bool Ray(engine::Vec3 origin, engine::Vec3 direction, float length) const;
    float BodyRadius() const;
    engine::Vec3 LimitedForwardMove(engine::Vec3 move) const;
    void SenseFrontAndTop();
    void SenseGround(bool footsteps);
    void SenseSideWall(engine::Vec3 direction, bool& onWall, int parameter, engine::Vec3 jumpDirection);
    void ApplyAirRules(float dt);
    void TiltBody(float mX);
    void ManualFootsteps(float deflection);
    void StopFootsteps() const;
    void TakeDefaults();
    bool RaceRunning() const;
    engine::AudioSource* RunnerAudio() const;
    void PlayOneShot(const std::shared_ptr<const engine::AudioClip>& clip) const;
    void PlayJumpVoice() const;
    void ZeroVelocity() const;
    void Impulse(engine::Vec3 impulse) const;
    void SetGravity(bool on) const;
    engine::Vec3 JumpImpulse() const;
    void SetBool(int hash, bool value) const;
    void SetTrigger(int hash) const;

    bool canClimb = true;
    bool canJump = true;
    bool canSlide = true;
    bool canPuff = true;
    bool canVault = true;

    engine::Vec3 forceDirection{0.f, 1.f, 0.f};
    engine::Quat leftRotationTarget{engine::math::kIdentity};
    engine::Quat rightRotationTarget{engine::math::kIdentity};
    engine::Quat frontRotationTargetLeft{engine::math::kIdentity};
    engine::Quat frontRotationTargetRight{engine::math::kIdentity};
    float climpUpRayCastMaxDistance = kClimbRayLength;
    float jumpRayCastMaxDistance = 0.f;  // no look-ahead until InitGame has chosen the mode
    bool autoMove = false;
    bool PlaySoundWalk = false;
    int i = 0;  // 0 until the first landing of the level
    float wallAheadDistance =
        std::numeric_limits<float>::infinity();  // nearest front or top ray hit of this step (infinity: none)
};

}  // namespace gameplay
