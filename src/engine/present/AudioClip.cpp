/*
 * Provides sound samples that are either stored directly or made on the first call to Samples,
 * with the frame count declared in advance.
 */
#include "engine/present/AudioClip.h"

#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<const AudioClip> AudioClip::Deferred(std::string name, size_t frames,
                                                     std::function<std::vector<float>()> make,
                                                     int frequency) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->frequency = frequency;
    clip->deferred_ = std::make_shared<Pending>();
    clip->deferred_->frames = frames;
    clip->deferred_->make = std::move(make);
    return clip;
}

const std::vector<float>& AudioClip::Samples() const {
    if (!deferred_) return samples;
    Pending& p = *deferred_;
    // Concurrent callers wait here until the one run ends. If make throws, a later call tries
    // again.
    std::call_once(p.once, [&] {
        std::vector<float> made = p.make();
        if (made.size() != p.frames) {
            Log::Warning("sound clip '{}': made {} samples for {}", name, made.size(), p.frames);
            // Pads a short result with silence and cuts a long one.
            made.resize(p.frames, 0.f);
        }
        p.samples = std::move(made);
        p.make = nullptr;
        // Pairs with the lock in made(), which may be asked from another thread during generation.
        std::lock_guard lock(p.madeMutex);
        p.made = true;
    });
    return p.samples;
}

bool AudioClip::made() const {
    if (!deferred_) return true;
    std::lock_guard lock(deferred_->madeMutex);
    return deferred_->made;
}

}  // namespace engine
