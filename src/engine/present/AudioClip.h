#pragma once
// A sound: mono PCM samples as floats in [-1, 1] at 44.1 kHz (the game's clips are synthesized).
// Shared between sources; immutable once made.
//
// A deferred clip knows its length at once and makes its samples the first time they are asked
// for (from any thread, once), so a run that plays nothing never makes them.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    static constexpr int kFrequency = 44100;

    std::string name;
    std::vector<float> samples;  // a clip made at once; empty for a deferred one
    int frequency = kFrequency;
    int channels = 1;

    size_t frameCount() const { return deferred_ ? deferred_->frames : samples.size(); }
    // Seconds.
    float length() const {
        return frequency > 0 ? static_cast<float>(frameCount()) / static_cast<float>(frequency * channels)
                             : 0.f;
    }
    // The samples (frameCount() of them), made now if nobody has made them yet.
    const std::vector<float>& Samples() const;
    // False only for a deferred clip whose samples are not made (or still being made).
    bool made() const;

    static std::shared_ptr<const AudioClip> Create(std::string name, std::vector<float> samples,
                                                   int frequency = kFrequency) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = std::move(name);
        clip->samples = std::move(samples);
        clip->frequency = frequency;
        return clip;
    }
    // `make` must give `frames` samples (a different count is cut or padded with silence, and
    // logged).
    static std::shared_ptr<const AudioClip> Deferred(std::string name, size_t frames,
                                                     std::function<std::vector<float>()> make,
                                                     int frequency = kFrequency);

private:
    struct Pending {
        size_t frames = 0;
        std::function<std::vector<float>()> make;
        std::once_flag once;
        std::vector<float> samples;
        bool made = false;
        mutable std::mutex madeMutex;
    };
    std::shared_ptr<Pending> deferred_;
};

}  // namespace engine
