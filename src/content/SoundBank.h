#pragma once
// The game's sounds, synthesized once per engine at start-up (no sound files): short, soft-edged
// effects and two seamless music loops. Mono, 44.1 kHz.
#include <memory>

#include "engine/core/Engine.h"
#include "engine/present/AudioClip.h"

namespace content {

using Clip = std::shared_ptr<const engine::AudioClip>;

struct SoundClips {
    Clip footsteps;  // loops
    Clip jumpMale, jumpFemale, landing, slide;
    Clip boost, glass, coin, button, checkpoint, revive;
    Clip levelEnd, levelFailed;
    Clip menuMusic, levelMusic;  // loop
};

class SoundBank : public engine::EngineSystem {
public:
    static SoundBank& Of(engine::Engine& engine);
    const SoundClips& clips() const { return clips_; }

private:
    SoundBank();
    SoundClips clips_;
};

// The synthesis itself, for tests and tools.
SoundClips SynthesizeClips();

}  // namespace content
