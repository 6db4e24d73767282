#pragma once
// A computer-controlled opponent. It runs with the player's mechanics (auto-run along +Z, short
// rays for walls and ground, climbs, wall runs, jumps, slides, vaults) but has no joystick: in the
// air it steers toward `nearestPlatform`, which the checkpoints set, by pushing its body sideways.
// Course volumes start its moves; a kill volume puts it back at `lastCheckpoint`.
//
// Like the player's runner it is moved through its transform; its forward move stops where its body
// would touch a wall the front or top ray found this step, so that a runner pressed against a wall
// does not sink into it (the physics step only pushes part of an overlap out).
#include "gameplay/RunnerBody.h"

namespace gameplay {

class Enemy final : public RunnerBody {
public:
    static constexpr float kLookAhead = 2.f;
    static constexpr float kClimbStrafeSpeed = 4.f;
    static constexpr float kSteerDelay = 0.1f;     // seconds a steering routine waits before it acts
    static constexpr float kSteerDeadBand = 1.f;   // |local x| of the platform at or below: no push
    static constexpr float kMaxSideSpeed = 4.f;    // units per second
    static constexpr float kWallSinkLimit = -3.f;  // vertical speed on a wall, units per second

    Enemy();

    // --- Gates (canMove, the runner's own, is how the level controller holds the opponent) ---
    bool canNavigate = false;  // air steering allowed

    // --- Scene values beyond the runner's own (strafeSpeed is stored and reset, never moves an
    // opponent) ---
    float raycastMaxDistance = 0.35f;
    float smoothTranslation = 1.f;

    // --- References ---
    engine::Handle<engine::GameObject> nearestPlatform;
    engine::Handle<engine::GameObject> forwarRaycastPosition;  // foot height

    // --- Operations ---
    void CheckPlayerState();
    void ResetMovementValues();
    // The platform's x in the opponent's frame decides the push: beyond ±1 it is pushed toward
    // it with `distance × jumpStrength × dt × smoothTranslation`, then the sideways speed is limited
    // to ±4 (the push acts over the next physics step). Returns the acceleration (zero inside the
    // dead band). Used by NavigateToNextPlatform.
    engine::Vec3 SteerToward(engine::Vec3 platformPosition, float dt);

    // The moves of this runner's own; each returns a routine that the caller starts.
    engine::Routine Jump();
    engine::Routine ClimbUp();
    engine::Routine Vault();
    engine::Routine NavigateToNextPlatform();

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void SenseFrontAndTop();
    void SenseSideWall(engine::Vec3 direction, bool& onWall, int parameter, engine::Vec3 jumpDirection);
    void StraightenBody();
    bool GameStarted() const;
    bool GameEnded() const;
};

}  // namespace gameplay
