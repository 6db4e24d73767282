#pragma once
// A sound: mono PCM samples as floats in [-1, 1] at 44.1 kHz (the game's clips are synthesized).
// Shared between sources; immutable once made.
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    static constexpr int kFrequency = 44100;

    std::string name;
    std::vector<float> samples;
    int frequency = kFrequency;
    int channels = 1;

    // Seconds.
    float length() const {
        return frequency > 0 ? static_cast<float>(samples.size()) / static_cast<float>(frequency * channels)
                             : 0.f;
    }

    static std::shared_ptr<const AudioClip> Create(std::string name, std::vector<float> samples,
                                                   int frequency = kFrequency) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = std::move(name);
        clip->samples = std::move(samples);
        clip->frequency = frequency;
        return clip;
    }
};

}  // namespace engine
