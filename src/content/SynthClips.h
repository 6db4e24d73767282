#pragma once
// Sounds synthesized on demand (the game ships no audio files): short tones, sweeps and noise
// bursts with a fade at both ends. The clips are deferred: made the first time they play, never in
// a run that plays nothing. Deterministic: the noise has its own fixed generator.
#include <memory>
#include <string>

#include "engine/present/AudioClip.h"

namespace content::synth {

using Clip = std::shared_ptr<const engine::AudioClip>;

// A sine sweep from `fromHz` to `toHz`.
Clip Sweep(std::string name, float fromHz, float toHz, float seconds, float volume = 0.5f);
// Band-limited noise (a one-pole low-pass of white noise), `cutoff` in [0, 1].
Clip Noise(std::string name, float seconds, float cutoff, float volume = 0.5f);
// `steps` short noise ticks spread over `seconds`: a footstep loop.
Clip Steps(std::string name, int steps, float seconds, float volume = 0.4f);

}  // namespace content::synth
