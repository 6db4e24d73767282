#pragma once
// A coin on the course: the player's runner takes it once for 100 gold; opponents pass through it.
#include <memory>
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include "engine/present/AudioClip.h"

namespace engine {
class AudioSource;
}

namespace play {

class UIManager;

class CoinTrigger : public engine::Component {
public:
    static constexpr int kCoinGold = 100;

    engine::Handle<engine::AudioSource> audio;           // scene value
    std::shared_ptr<const engine::AudioClip> audioClip;  // scene value: the pick-up sound
    engine::Handle<UIManager> uiManager;                 // found when the scene starts

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace play
