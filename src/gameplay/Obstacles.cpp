/*
 * Sorts a trigger contact by tag into a player or an enemy path, which adds fixed steps to that
 * runner's speed, jump strength and animator speed and starts the matching move. The steps go
 * straight into the runner's own fields, so they pile up from one volume to the next. Gains come
 * before the move starts, because a jump reads the jump strength in its first step.
 */
#include "gameplay/Obstacles.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/present/Animator.h"
#include "engine/present/ParticleSystem.h"
#include "engine/present/TrailRenderer.h"
#include "gameplay/Enemy.h"
#include "gameplay/PlayerScript.h"
#include "menus/SoundManager.h"
#include "play/GameManager.h"

namespace gameplay {

namespace {

struct SpeedUp {
    float forward, jump, animation;
};
constexpr SpeedUp kBase{0.7f, 0.5f, 0.06f};
constexpr SpeedUp kAirBoost{2.f, 10.f, 0.12f};
constexpr SpeedUp kFastBoost{3.f, 5.f, 0.12f};
// Compared after kBase has added 0.7, so the runner must arrive more than 2.1 above its default.
// With a default of 5, arriving at 7.2 gives 7.9, which is over 7.8.
constexpr float kFastBoostAbove = 2.8f;  // above default + this (after the base step): the fast boost
// A speed strip lies in a lane off the centre line: the runner who steers onto it gets this on top.
constexpr SpeedUp kStrip{0.8f, 0.f, 0.04f};
constexpr SpeedUp kEnemyStep{0.5f, 0.5f, 0.04f};
constexpr SpeedUp kEnemyAirBoost{2.f, 10.f, 0.1f};
constexpr float kEnemyBoosterSpeed = 1.f;

// Without a GameManager the game counts as running, so gains still apply.
bool GamePaused() {
    return play::GameManager::Instance && play::GameManager::Instance->gamePaused;
}

template <class Runner>
void Apply(Runner& runner, SpeedUp s) {
    runner.forwardMoveSpeed += s.forward;
    runner.jumpStrength += s.jump;
    if (runner.playerAnimator) runner.playerAnimator->speed += s.animation;
}

}  // namespace

void Obstacles::Start() {
    if (!player) player = engine().FindObjectOfType<PlayerScript>();
}

void Obstacles::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (o.CompareTag("Player")) {
        if (auto* runner = o.GetComponent<PlayerScript>()) PlayerEnters(*runner);
    } else if (o.CompareTag("Enemy")) {
        if (auto* enemy = o.GetComponent<Enemy>()) EnemyEnters(*enemy);
    }
}

void Obstacles::PlayerEnters(PlayerScript& runner) {
    if (menus::SoundManager::Instance) menus::SoundManager::Instance->PlayBoostSound();
    if (runner.speedEffect && !runner.speedEffect->isPlaying()) runner.speedEffect->Play();
    if (runner.speedUpEffect) runner.speedUpEffect->Play();
    // Tested before this volume's gain: a runner arriving at 5.0 leaves at 5.7 but shows the trail
    // only at the next volume.
    if (runner.forwardMoveSpeed >= kTrailSpeed && runner.trailEffect)
        runner.trailEffect->gameObject().SetActive(true);
    // Grows on every contact, even at the speed cap or while paused; ResetMovementValues puts it
    // back to 0.
    if (runner.speedEffect) runner.speedEffect->main.maxParticles += kSpeedEffectParticles;

    // Decided once, before any gain, so the last allowed volume can carry the runner past the cap.
    // Arriving on the ground at 3.9 above default, a booster adds 0.7 and then 3, ending at 7.6
    // above.
    bool allowed =
        runner.forwardMoveSpeed < runner.defaultForwardMoveSpeed + kPlayerSpeedCap && !GamePaused();
    if (allowed) Apply(runner, kBase);
    switch (obstaclesType) {
        case ObstaclesTypes::JumpOver:
            StartCoroutine(runner.JumpOverObstacles());
            break;
        case ObstaclesTypes::GoUnder:
        case ObstaclesTypes::LongSlide:
            StartCoroutine(runner.PerformSlide());
            break;
        case ObstaclesTypes::SideBooster:
            // Comes on top of kBase: 1.5 forward and 0.1 animation speed in total.
            if (allowed) Apply(runner, kStrip);
            break;
        case ObstaclesTypes::Vaultable:
            StartCoroutine(runner.Vault());
            break;
        case ObstaclesTypes::Booster:
            if (allowed) {
                if (!runner.grounded)
                    Apply(runner, kAirBoost);
                else if (runner.forwardMoveSpeed > runner.defaultForwardMoveSpeed + kFastBoostAbove)
                    Apply(runner, kFastBoost);
                else
                    Apply(runner, kBase);
            }
            // Started even when no gain was allowed. The raised jumpStrength feeds this one
            // impulse; Jump then lowers it to the default after its cooldown.
            StartCoroutine(runner.Jump());
            break;
    }
}

void Obstacles::EnemyEnters(Enemy& enemy) {
    bool paused = GamePaused();
    switch (obstaclesType) {
        case ObstaclesTypes::JumpOver:
            if (paused) break;
            enemy.forwardMoveSpeed += kEnemyStep.forward;
            enemy.jumpStrength += kEnemyStep.jump;
            StartCoroutine(enemy.JumpOverObstacles());
            if (enemy.playerAnimator) enemy.playerAnimator->speed += kEnemyStep.animation;
            break;
        case ObstaclesTypes::GoUnder:
            if (paused) break;
            enemy.forwardMoveSpeed += kEnemyStep.forward;
            enemy.jumpStrength += kEnemyStep.jump;
            StartCoroutine(enemy.PerformSlide());
            if (enemy.playerAnimator) enemy.playerAnimator->speed += kEnemyStep.animation;
            break;
        case ObstaclesTypes::Booster:
            // Added even while paused, unlike the air boost below; an airborne enemy gains 1 + 2 =
            // 3 in an unpaused game.
            enemy.forwardMoveSpeed += kEnemyBoosterSpeed;
            if (!enemy.grounded && !paused) Apply(enemy, kEnemyAirBoost);
            StartCoroutine(enemy.Jump());
            break;
        case ObstaclesTypes::SideBooster:
            if (!paused) Apply(enemy, kEnemyStep);
            break;
        case ObstaclesTypes::LongSlide:
            break;
        case ObstaclesTypes::Vaultable:
            if (!paused) Apply(enemy, kEnemyStep);
            StartCoroutine(enemy.Vault());
            break;
    }
}

}  // namespace gameplay
