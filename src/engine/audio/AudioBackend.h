#pragma once
// Where sound goes: the sound device, a WAV file, or nowhere (the silent backend). The audio
// system drives one of these from the AudioSource models; the models never see it. Main thread.
#include <cstdint>
#include <memory>
#include <span>

namespace engine {

// Mono samples in [-1, 1] at a rate of their own; the backend converts to its own rate.
struct PcmView {
    std::span<const float> samples;
    int sampleRate = 44100;
    const void* identity = nullptr;  // the clip, for tests and logs
};

using VoiceId = int;  // < 0: no voice

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual bool silent() const = 0;
    // Starts a voice; volume in [0, 1]. Returns -1 when nothing can play it.
    virtual VoiceId Play(const PcmView& clip, float volume, bool loop) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // Until a one-shot ends by itself or is stopped; a paused voice still plays.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // A paused voice holds where it is.
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    // After the frame's changes: `realSeconds` of real time have passed. A recording mixes that
    // much sound here; a device plays at its own pace and ignores it.
    virtual void EndFrame(double /*realSeconds*/) {}
};

class SilentAudioBackend : public AudioBackend {
public:
    bool silent() const override { return true; }
    VoiceId Play(const PcmView&, float, bool) override { return -1; }
    void SetVolume(VoiceId, float) override {}
    void Stop(VoiceId) override {}
    bool IsPlaying(VoiceId) const override { return false; }
    void SetPaused(VoiceId, bool) override {}
};

// The device backend when a device opens, the silent one otherwise (with one log line).
std::unique_ptr<AudioBackend> OpenAudioBackend();

}  // namespace engine
