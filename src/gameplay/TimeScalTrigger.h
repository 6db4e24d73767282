#pragma once
// A slow-motion moment: the player's runner entering slows game time to 0.3; any collider leaving
// sets it back to 1 and switches the volume off, so it acts once (an opponent leaving it first
// spends it).
#include "engine/core/Component.h"

namespace gameplay {

class TimeScalTrigger : public engine::Component {
public:
    static constexpr float kSlowMotion = 0.3f;

    bool isTimescale = true;  // scene value

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace gameplay
