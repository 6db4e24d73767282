#pragma once
// The coin burst of the end window: a burst of coins from the middle of the screen that flies to
// the gold counter, each coin fading as it arrives.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/present/ParticleSystem.h"

namespace engine {
class RectTransform;
}

namespace play {

class ParticleControlScript : public engine::Component {
public:
    static constexpr float kArrived = 0.05f;  // a coin this close to the target has arrived

    int coinsCount = 0;                              // set by the end window: the reward ÷ 3
    float pTime = 1.f;                               // scene value: flight time of a coin
    engine::Handle<engine::RectTransform> reachPos;  // scene value: the gold counter
    bool finished() const { return finished_; }

    void Awake() override;
    void OnEnable() override;
    // Places the effect at `position` and flies its coins toward `targetUI`.
    void PlayControlledParticles(engine::Vec3 position, engine::RectTransform* targetUI);

private:
    engine::Routine Fly(engine::Handle<engine::RectTransform> target);

    float timer_ = 0.f;
    bool finished_ = false;
    std::vector<engine::Particle> particles_;
    std::vector<engine::Vec3> starts_;
};

}  // namespace play
