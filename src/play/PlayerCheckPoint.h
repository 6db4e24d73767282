#pragma once
// A one-time sound marker: the player passing it plays its first two sounds, then it disappears.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class AudioSource;
}

namespace play {

class PlayerCheckPoint : public engine::Component {
public:
    std::vector<engine::Handle<engine::AudioSource>> audio;  // scene value: at least two

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace play
