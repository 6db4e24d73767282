#pragma once
// A checkpoint of an open-world challenge level. The player reaching it counts it in the current
// level's stats, hides it and shows the next one; reaching the last one wins the level: confetti at
// once and the end window two seconds later.
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/present/AudioClip.h"

namespace engine {
class AudioSource;
}

namespace play {

class LevelStats;

class CheckPointTrigger : public engine::Component {
public:
    static constexpr float kWinDelay = 2.f;  // seconds of game time

    engine::Handle<engine::AudioSource> audioSource;
    std::shared_ptr<const engine::AudioClip> audioClip;
    engine::Handle<engine::GameObject> nextCheckPointObject;  // may be empty

    void ShowWinPopUp();

    std::span<const engine::MethodEntry> InvokableMethods() const override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    // The stats of the level being played, or nullptr (logged) when the controller has none.
    static LevelStats* CurrentStats();
};

}  // namespace play
