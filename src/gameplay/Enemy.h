#pragma once
// A computer-controlled opponent. It runs with the player's mechanics (auto-run along +Z, short
// rays for walls and ground, climbs, wall runs, jumps, slides, vaults) but has no joystick: in the
// air it steers toward `nearestPlatform`, which the checkpoints set, by pushing its body sideways.
// Course volumes start its moves; a kill volume puts it back at `lastCheckpoint`.
//
// Like the player's runner it is moved through its transform; its forward move stops where its body
// would touch a wall the front or top ray found this step, so that a runner pressed against a wall
// does not sink into it (the physics step only pushes part of an overlap out).
#include <limits>
#include <span>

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

class Enemy : public engine::Component {
public:
    static constexpr float kLookAhead = 2.f;
    static constexpr float kClimbStrafeSpeed = 4.f;
    static constexpr float kVaultStrength = 3.f;
    static constexpr float kResetAnimatorSpeed = 1.2f;
    static constexpr float kSteerDelay = 0.1f;     // seconds a steering routine waits before it acts
    static constexpr float kSteerDeadBand = 1.f;   // |local x| of the platform at or below: no push
    static constexpr float kMaxSideSpeed = 4.f;    // units per second
    static constexpr float kWallSinkLimit = -3.f;  // vertical speed on a wall, units per second

    Enemy();

    // --- Gates ---
    bool canMove = true;       // the level controller holds the opponent with this
    bool canNavigate = false;  // air steering allowed

    // --- Scene values ---
    float forwardMoveSpeed = 7.f;
    float upMoveSpeed = 4.f;
    float strafeSpeed = 5.f;  // stored and reset, never moves an opponent
    float jumpStrength = 6.5f;
    float obstaclesJumpStrength = 5.f;
    float rotationSmoothing = 0.15f;
    float raycastMaxDistance = 0.35f;
    float smoothTranslation = 1.f;
    int environment = 0;

    float defaultForwardMoveSpeed = 0.f;
    float defaultUpMoveSpeed = 0.f;
    float defaultStrafeSpeed = 0.f;
    float defaultJumpStrength = 0.f;
    float defaultObstaclesJumpStrength = 0.f;

    // --- Sensing ---
    bool grounded = false;
    bool onLeftWall = false;
    bool onRightWall = false;
    bool onFrontWall = false;
    bool onFrontWallSecondary = false;

    // --- References ---
    engine::Handle<engine::GameObject> lastCheckpoint;
    engine::Handle<engine::GameObject> nearestPlatform;
    engine::Handle<engine::GameObject> forwarRaycastPosition;  // foot height
    engine::Handle<engine::GameObject> raycastPositionTop;     // head height
    engine::Handle<engine::Rigidbody> playerRigidbody;
    engine::Handle<engine::Animator> playerAnimator;
    engine::Handle<engine::CapsuleCollider> playerCollider;
    engine::Handle<engine::GameObject> playerBody;
    engine::Handle<engine::ParticleSystem> jumpPuff, landPuff;

    const int animatorGrounded;
    const int animatorLeftWall;
    const int animatorRightWall;
    const int animatorFrontWall;
    const int animatorJump;
    const int animatorSlide;

    // --- Operations ---
    void CheckPlayerState();
    void MoveUp();
    void ResetMovementValues();
    // The platform's x in the opponent's frame decides the push: beyond ±1 it is pushed toward
    // it with `distance × jumpStrength × dt × smoothTranslation`, then the sideways speed is limited
    // to ±4 (the push acts over the next physics step). Returns the acceleration (zero inside the
    // dead band). Used by NavigateToNextPlatform.
    engine::Vec3 SteerToward(engine::Vec3 platformPosition, float dt);

    engine::Routine Jump();
    engine::Routine ClimbUp();
    engine::Routine JumpOverObstacles();
    engine::Routine PerformSlide();
    engine::Routine LandPuff();
    engine::Routine Vault();
    engine::Routine NavigateToNextPlatform();

    engine::Vec3 ForceDirection() const { return forceDirection; }
    bool CanJump() const { return canJump; }
    bool CanSlide() const { return canSlide; }
    bool CanVault() const { return canVault; }

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    bool Ray(const engine::Handle<engine::GameObject>& from, engine::Vec3 direction, float length) const;
    void SenseFrontAndTop();
    void SenseSideWall(engine::Vec3 direction, bool& onWall, int parameter, engine::Vec3 jumpDirection);
    engine::Vec3 LimitedForwardMove(engine::Vec3 move) const;
    float BodyRadius() const;
    void StraightenBody();
    void ZeroVelocity() const;
    void Impulse(engine::Vec3 impulse) const;
    void SetGravity(bool on) const;
    void SetBool(int hash, bool value) const;
    void SetTrigger(int hash) const;
    bool GameStarted() const;
    bool GameEnded() const;

    bool canClimb = true;
    bool canJump = true;
    bool canMoveForward = true;
    bool canSlide = true;
    bool canPuff = true;
    bool canVault = true;

    engine::Vec3 forceDirection{0.f, 1.f, 0.f};
    engine::Quat leftRotationTarget{engine::math::kIdentity};
    engine::Quat rightRotationTarget{engine::math::kIdentity};
    engine::Quat frontRotationTargetLeft{engine::math::kIdentity};
    engine::Quat frontRotationTargetRight{engine::math::kIdentity};
    float wallAheadDistance = std::numeric_limits<float>::infinity();
};

}  // namespace gameplay
