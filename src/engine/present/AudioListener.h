#pragma once
// The engine's audio state: the global pause and volume (AudioListener) and the enabled sources,
// whose playback it advances in frame step 1 by the real frame time.
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class AudioSource;

class AudioState : public EngineSystem {
public:
    static AudioState& Of(Engine& engine);

    // While set no source moves on except those with ignoreListenerPause.
    bool pause = false;
    // Master volume in [0, 1], for the backend's mix.
    float volume = 1.f;

    const std::vector<AudioSource*>& sources() const { return sources_; }
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);

    void PlatformEvents() override;

private:
    explicit AudioState(Engine& engine) : engine_(&engine) {}
    Engine* engine_;
    std::vector<AudioSource*> sources_;
};

// The global audio switches of the current engine.
namespace AudioListener {
bool pause();
void SetPause(bool paused);
float volume();
void SetVolume(float volume);
}  // namespace AudioListener

}  // namespace engine
