#pragma once
// The game's mixer: every voice summed in float at 48 kHz, then the master bus (a fixed headroom
// gain and a look-ahead limiter under a ceiling below full scale) before 16 bits, so no
// combination of voices can clip while each keeps the volume the game gives it.
//
// Two threads meet here. The game thread starts, changes and stops voices; its calls only queue
// commands under a short lock and read per-voice atomics, so it never waits for a mix. Render runs
// on whatever consumes the sound (SDL's audio thread for the device, the game thread itself for a
// recording): it takes the queued commands in one swap and mixes without the lock. A voice's
// sample data must outlive it (the audio system keeps every clip it played).
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/Limiter.h"

namespace engine {

struct MasterBus {
    // The sum is scaled by this before limiting: room for a few sources at full volume at once.
    float headroomDb = -1.f;
    // Nothing leaves the limiter louder than this (sample peak); the margin to 0 dBFS leaves room
    // for peaks between samples once the stream is converted.
    float ceilingDb = -2.f;
    float lookAheadSeconds = 0.0015f;
    float releaseSeconds = 0.12f;
};

class Mixer : public AudioBackend {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;  // the mono voices on both
    static constexpr int kVoices = 64;
    // Volume changes glide over this many samples (5 ms), whatever the block size.
    static constexpr int kRampSamples = 240;

    explicit Mixer(MasterBus bus = {});

    // Game thread.
    bool silent() const override { return false; }
    VoiceId Play(const PcmView& clip, float volume, bool loop) override;
    void SetVolume(VoiceId voice, float volume) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetPaused(VoiceId voice, bool paused) override;

    // The consuming thread: fills interleaved stereo frames (out.size() / 2 of them).
    void Render(std::span<int16_t> out);
    // Frames rendered so far (any thread).
    long long framesRendered() const { return framesRendered_.load(std::memory_order_relaxed); }
    const MasterBus& bus() const { return bus_; }

private:
    struct Command {
        enum Kind : uint8_t { Start, Volume, Halt, Pause } kind;
        int slot;
        uint32_t generation;
        float volume = 0.f;
        bool flag = false;  // Start: loop; Pause: paused
        const float* data = nullptr;
        size_t frames = 0;
        double step = 1.0;
    };
    // What the consuming thread plays.
    struct Voice {
        const float* data = nullptr;
        size_t frames = 0;
        double position = 0.0, step = 1.0;
        float gain = 0.f, target = 0.f, rampStep = 0.f;
        int rampLeft = 0;
        uint32_t generation = 0;
        bool active = false, loop = false, paused = false;
    };
    // What the game thread knows of a slot.
    struct Slot {
        uint32_t generation = 0;
        bool live = false;
    };

    int SlotOf(VoiceId voice) const;  // -1 for a stale or bad id
    void Queue(const Command& command);
    void Apply(const Command& command);
    void SetTarget(Voice& voice, float volume);
    void MixVoice(Voice& voice, int slot, std::span<float> mix);

    MasterBus bus_;
    float headroom_;
    Limiter limiter_;

    // Game thread.
    std::array<Slot, kVoices> slots_{};
    int nextSlot_ = 0;

    std::mutex queueMutex_;
    std::vector<Command> queued_;  // guarded by queueMutex_

    // Consuming thread.
    std::vector<Command> taken_;
    std::array<Voice, kVoices> voices_{};
    std::vector<float> mix_;

    // Written by the consuming thread when a voice ends by itself: the generation that ended.
    std::array<std::atomic<uint32_t>, kVoices> ended_{};
    std::atomic<long long> framesRendered_{0};
};

}  // namespace engine
