#pragma once
// The game's sounds, synthesized (no sound files): short, soft-edged effects and two seamless
// music loops. Mono, 44.1 kHz. Every clip is deferred: its length is known at once, and its samples
// are made only in a run that plays sound (on a worker thread from the bank's creation on, or on
// first play at the latest). The same samples every run.
#include <memory>
#include <thread>
#include <vector>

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

    std::vector<Clip> all() const;  // in the order they are made ahead
};

class SoundBank : public engine::EngineSystem {
public:
    static SoundBank& Of(engine::Engine& engine);
    const SoundClips& clips() const { return clips_; }
    ~SoundBank() override;

private:
    explicit SoundBank(bool makeAhead);
    SoundClips clips_;
    std::thread worker_;
};

// The synthesis itself, made at once, for tests and tools.
SoundClips SynthesizeClips();

}  // namespace content
