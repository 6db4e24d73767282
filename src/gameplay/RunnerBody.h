#pragma once
// What the player's runner and the opponents have in common: the scene values and gates of the
// parkour moves, the sensing flags, the references to the runner's own body, the animation
// parameter hashes, and the small moves that both make the same way. Each runner keeps its own
// sensing and its own versions of the moves in which it differs.
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class CapsuleCollider;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

namespace gameplay {

class RunnerBody : public engine::Component {
public:
    static constexpr float kVaultStrength = 3.f;
    static constexpr float kResetAnimatorSpeed = 1.2f;

    // --- Gates ---
    bool canMove = true;  // input or auto-run moves the runner at all (the level controller holds it)

    // --- Scene values: speeds in units per second, strengths as impulses ---
    float forwardMoveSpeed = 7.f;
    float upMoveSpeed = 4.f;
    float strafeSpeed = 5.f;
    float jumpStrength = 6.5f;
    float obstaclesJumpStrength = 5.f;
    float rotationSmoothing = 0.15f;  // per step, not scaled by time
    int environment = 0;              // layer mask of everything the rays consider

    // Taken from the values above by TakeDefaults.
    float defaultForwardMoveSpeed = 0.f;
    float defaultUpMoveSpeed = 0.f;
    float defaultStrafeSpeed = 0.f;
    float defaultJumpStrength = 0.f;
    float defaultObstaclesJumpStrength = 0.f;

    // --- Sensing, written every physics step ---
    bool grounded = false;
    bool onFrontWall = false;
    bool onFrontWallSecondary = false;
    bool onLeftWall = false;
    bool onRightWall = false;

    // --- Scene references ---
    engine::Handle<engine::GameObject> raycastPositionTop;  // ray origin at head height
    engine::Handle<engine::Rigidbody> playerRigidbody;
    engine::Handle<engine::Animator> playerAnimator;
    engine::Handle<engine::CapsuleCollider> playerCollider;
    engine::Handle<engine::GameObject> playerBody;  // the visible model, tilted and turned
    engine::Handle<engine::ParticleSystem> jumpPuff, landPuff;
    engine::Handle<engine::GameObject> lastCheckpoint;  // where a revive puts the runner

    // --- Animation parameter hashes, computed when the component is created ---
    const int animatorGrounded;
    const int animatorLeftWall;
    const int animatorRightWall;
    const int animatorFrontWall;
    const int animatorJump;
    const int animatorSlide;

    // --- Operations ---
    // Lifts the runner along its up axis by upMoveSpeed for this step, from rest.
    void MoveUp();

    // The moves both runners make alike; each returns a routine that the caller starts.
    engine::Routine JumpOverObstacles();
    engine::Routine PerformSlide();
    // Ends at once while canPuff is false (a puff made, the runner not yet off the ground): the
    // runners start it only when it may puff, since starting a routine costs far more than the test.
    engine::Routine LandPuff();

    // --- Read-only views of protected state (tests, debug displays) ---
    engine::Vec3 ForceDirection() const { return forceDirection; }
    bool CanJump() const { return canJump; }
    bool CanSlide() const { return canSlide; }
    bool CanVault() const { return canVault; }
    bool CanClimb() const { return canClimb; }

protected:
    // Jump directions: straight up from the ground or a wall ahead, away from a side wall.
    static constexpr engine::Vec3 kUpForce{0.f, 1.f, 0.f};
    static constexpr engine::Vec3 kLeftWallForce{0.2f, 1.f, 0.f};
    static constexpr engine::Vec3 kRightWallForce{-0.2f, 1.f, 0.f};
    static constexpr float kWallClearance = 0.005f;  // metres left between the body and a wall ahead

    RunnerBody();

    // Hooks of the shared moves, called where the move starts (after its gate test).
    virtual void OnSlideStarted() {}
    virtual void OnLandPuffStarted() {}

    bool Ray(engine::Vec3 origin, engine::Vec3 direction, float length) const;
    bool Ray(const engine::Handle<engine::GameObject>& from, engine::Vec3 direction, float length) const;
    float BodyRadius() const;
    // How far this step's front and top rays reach: `stateLength`, or farther when this step's
    // forward move is longer, so that the move can stop at a wall ahead (see LimitedForwardMove).
    float ForwardRayReach(float stateLength) const;
    // Casts from `marker` along `forward` up to `reach`, keeps the nearest hit in wallAheadDistance
    // and tells whether that hit lies within `stateLength`. False without a marker or a hit.
    bool WallAhead(const engine::Handle<engine::GameObject>& marker, engine::Vec3 forward, float reach,
                   float stateLength);
    // This step's move with its part along the runner's forward axis cut so that the body stops
    // kWallClearance short of the nearest wall the front or top ray found (wallAheadDistance).
    engine::Vec3 LimitedForwardMove(engine::Vec3 move) const;
    void TakeDefaults();
    void TakeRotationTargets();
    // The speeds back to their defaults and the animator back to its reset speed.
    void RestoreSpeeds();
    void ZeroVelocity() const;
    void Impulse(engine::Vec3 impulse) const;
    void SetGravity(bool on) const;
    void SetBool(int hash, bool value) const;
    void SetTrigger(int hash) const;

    bool canClimb = true;
    bool canJump = true;
    bool canMoveForward = true;  // auto-run allowed; false while climbing
    bool canSlide = true;
    bool canPuff = true;
    bool canVault = true;

    engine::Vec3 forceDirection{0.f, 1.f, 0.f};
    engine::Quat leftRotationTarget{engine::math::kIdentity};
    engine::Quat rightRotationTarget{engine::math::kIdentity};
    engine::Quat frontRotationTargetLeft{engine::math::kIdentity};
    engine::Quat frontRotationTargetRight{engine::math::kIdentity};
    // The nearest front or top ray hit of this step (infinity: none).
    float wallAheadDistance = std::numeric_limits<float>::infinity();
};

}  // namespace gameplay
