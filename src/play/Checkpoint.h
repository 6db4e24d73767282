#pragma once
// A respawn point of a rooftop course. The player's runner passing it makes it the runner's last
// checkpoint; an opponent passing it also gets one of its landing platforms to steer to.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace gameplay {
class PlayerScript;
}

namespace play {

class Checkpoint : public engine::Component {
public:
    engine::Handle<gameplay::PlayerScript> player;                          // found when the scene starts
    std::vector<engine::Handle<engine::GameObject>> correspondingPlatform;  // scene value

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace play
