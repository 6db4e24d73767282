#pragma once
// The sound source and clips of the player's runner; the runner's code plays them itself.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/present/AudioClip.h"

namespace engine {
class AudioSource;
}

namespace menus {

class PlayerSound final : public engine::Component {
public:
    // The latest instance that started; cleared when that one is destroyed.
    inline static PlayerSound* Instance = nullptr;

    // Scene values.
    engine::Handle<engine::AudioSource> audio;
    std::shared_ptr<const engine::AudioClip> walkSound;  // looped while running on the ground
    std::shared_ptr<const engine::AudioClip> jumpSound;
    std::shared_ptr<const engine::AudioClip> FemaleJump;  // jumps and vaults of female-voiced characters
    std::shared_ptr<const engine::AudioClip> landSound;
    std::shared_ptr<const engine::AudioClip> slipSound;
    std::shared_ptr<const engine::AudioClip> glassBreakSound;  // played by the glass panes

    void Start() override;
    void OnDestroy() override;
};

}  // namespace menus
