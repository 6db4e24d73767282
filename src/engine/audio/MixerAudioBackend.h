#pragma once
// SDL2_mixer on the default output device: one mixer channel per voice, clips converted once to
// the device's format and cached.
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class MixerAudioBackend : public AudioBackend {
public:
    static constexpr int kChannels = 32;
    // nullptr (and the reason in the log) when no device opens.
    static std::unique_ptr<MixerAudioBackend> Open();
    ~MixerAudioBackend() override;

    bool silent() const override { return false; }
    VoiceId Play(const PcmView& clip, float volume, bool loop) override;
    void SetVolume(VoiceId voice, float volume) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Forget(const void* identity) override;

private:
    MixerAudioBackend() = default;
    struct Converted {
        std::vector<int16_t> frames;  // interleaved at the device's rate and channel count
        Mix_Chunk* chunk = nullptr;
    };
    Converted* Convert(const PcmView& clip);
    int ChannelOf(VoiceId voice) const;  // -1 when the voice is stale
    int deviceRate_ = 44100, deviceChannels_ = 2;
    std::unordered_map<const void*, Converted> cache_;
    // A voice id is channel + kChannels × generation, so a stale id never controls a reused channel.
    std::vector<int> generation_ = std::vector<int>(kChannels, 0);
};

}  // namespace engine
