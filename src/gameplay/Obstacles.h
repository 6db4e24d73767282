#pragma once
// A course volume that starts a parkour move and speeds the runner up: hurdles (jump over), bars
// (slide under), boosters (jump with a boost), side boosters (speed strips: speed only, and more
// of it than the others' step, for the runner who steers onto their lane), long slides and vault
// blocks. The player's runner gets effects, a sound and a capped speed-up; opponents get their own
// uncapped table and no effects. The moves run on this volume's component.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace gameplay {

class Enemy;
class PlayerScript;

class Obstacles : public engine::Component {
public:
    enum class ObstaclesTypes {
        JumpOver = 0,
        GoUnder = 1,
        Booster = 2,
        SideBooster = 3,
        LongSlide = 4,
        Vaultable = 5
    };

    // The player's speed-up stops once the runner runs this much above its default speed.
    static constexpr float kPlayerSpeedCap = 4.f;
    static constexpr float kTrailSpeed = 5.5f;  // at or above, the trail shows
    static constexpr int kSpeedEffectParticles = 50;

    engine::Handle<PlayerScript> player;  // looked up when the scene starts
    ObstaclesTypes obstaclesType = ObstaclesTypes::JumpOver;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void PlayerEnters(PlayerScript& runner);
    void EnemyEnters(Enemy& enemy);
};

}  // namespace gameplay
