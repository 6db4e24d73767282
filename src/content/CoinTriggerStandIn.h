#pragma once
// A collectible coin, standing in for the level loop's CoinTrigger (which adds the gold through the
// in-level UI) until it lands: the player's runner entering the coin's volume hides the coin's
// mesh, switches its collider off so it cannot be taken twice, plays the pick-up sound and adds
// kGold to the saved "Gold".
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/present/AudioClip.h"

namespace engine {
class AudioSource;
}

namespace content {

class CoinTriggerStandIn : public engine::Component {
public:
    static constexpr int kGold = 100;
    // A row of coins is taken within a second; at full volume the chimes would bury the music.
    static constexpr float kVolume = 0.4f;
    engine::Handle<engine::AudioSource> audio;  // may be empty
    std::shared_ptr<const engine::AudioClip> audioClip;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace content
