/*
 * Turns game-thread calls into commands and, on the consuming thread, mixes the playing voices
 * into one mono block that is scaled, limited and written as 16-bit samples to both channels. Play
 * picks a slot and builds an id from slot and generation; later calls check that id with SlotOf
 * and queue a command, which Render hands to Apply before it mixes. In return, MixVoice stores the
 * generation of a voice that ran out in ended_. Comparing generations keeps a late command or an
 * old id from touching the slot's next voice.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr size_t kBlock = 1024;         // frames mixed per pass
constexpr size_t kQueueCapacity = 512;  // commands between two renders before the queue grows
constexpr uint32_t kGenerationMask = 0xFFFFF;

// Amplitude ratio, not power: -1 dB gives about 0.891 and -2 dB about 0.794.
float DbToGain(float db) {
    return std::pow(10.f, db / 20.f);
}

}  // namespace

Mixer::Mixer(MasterBus bus)
    : bus_(bus),
      headroom_(DbToGain(bus.headroomDb)),
      limiter_(DbToGain(bus.ceilingDb),
               static_cast<int>(std::lround(bus.lookAheadSeconds * static_cast<float>(kSampleRate))),
               bus.releaseSeconds, kSampleRate),
      mix_(kBlock) {
    // Both vectors get the same capacity because Render swaps them, so each serves as the queue in
    // turn.
    queued_.reserve(kQueueCapacity);
    taken_.reserve(kQueueCapacity);
}

// --- Game thread ---------------------------------------------------------------------------

int Mixer::SlotOf(VoiceId voice) const {
    // Undoes the id built in Play: 131 is slot 3 with generation 2, as 131 % 64 = 3 and 131 / 64 =
    // 2.
    if (voice < 0) return -1;
    int slot = voice % kVoices;
    const Slot& s = slots_[static_cast<size_t>(slot)];
    return s.live && (s.generation & kGenerationMask) == static_cast<uint32_t>(voice / kVoices) ? slot : -1;
}

void Mixer::Queue(const Command& command) {
    std::lock_guard lock(queueMutex_);
    queued_.push_back(command);
}

VoiceId Mixer::Play(const PcmView& clip, float volume, bool loop) {
    if (clip.samples.empty() || clip.sampleRate <= 0) return -1;
    // A free slot: never used, stopped, or ended by itself; searched round-robin so a just-freed
    // slot is not reused at once.
    int slot = -1;
    for (int k = 0; k < kVoices && slot < 0; ++k) {
        int candidate = (nextSlot_ + k) % kVoices;
        const Slot& s = slots_[static_cast<size_t>(candidate)];
        // A voice that ended by itself leaves live set, so the slot also counts as free once
        // ended_ holds its current generation.
        if (!s.live || ended_[static_cast<size_t>(candidate)].load(std::memory_order_acquire) == s.generation)
            slot = candidate;
    }
    if (slot < 0) return -1;
    nextSlot_ = (slot + 1) % kVoices;
    Slot& s = slots_[static_cast<size_t>(slot)];
    // Skips 0 when the 20 bits wrap: ended_ starts at 0, so a voice of generation 0 would look
    // finished before it played.
    s.generation = ((s.generation + 1) & kGenerationMask) == 0 ? 1 : (s.generation + 1) & kGenerationMask;
    s.live = true;
    Command c{Command::Start, slot, s.generation};
    c.volume = std::clamp(volume, 0.f, 1.f);
    c.flag = loop;
    c.data = clip.samples.data();
    c.frames = clip.samples.size();
    c.step = static_cast<double>(clip.sampleRate) / kSampleRate;
    Queue(c);
    return slot + kVoices * static_cast<int>(s.generation);
}

void Mixer::SetVolume(VoiceId voice, float volume) {
    int slot = SlotOf(voice);
    // std::clamp lets a NaN through, and as a gain it would spread into the whole mix.
    if (slot < 0 || std::isnan(volume)) return;
    Command c{Command::Volume, slot, slots_[static_cast<size_t>(slot)].generation};
    c.volume = std::clamp(volume, 0.f, 1.f);
    Queue(c);
}

void Mixer::Stop(VoiceId voice) {
    int slot = SlotOf(voice);
    if (slot < 0) return;
    // The id goes stale at once, before the halt is applied. If Play reuses the slot first, its
    // Start is queued behind this Halt, so the new voice is unharmed.
    slots_[static_cast<size_t>(slot)].live = false;
    Queue({Command::Halt, slot, slots_[static_cast<size_t>(slot)].generation});
}

bool Mixer::IsPlaying(VoiceId voice) const {
    int slot = SlotOf(voice);
    return slot >= 0 && ended_[static_cast<size_t>(slot)].load(std::memory_order_acquire) !=
                            slots_[static_cast<size_t>(slot)].generation;
}

void Mixer::SetPaused(VoiceId voice, bool paused) {
    int slot = SlotOf(voice);
    if (slot < 0) return;
    Command c{Command::Pause, slot, slots_[static_cast<size_t>(slot)].generation};
    c.flag = paused;
    Queue(c);
}

// --- Consuming thread ----------------------------------------------------------------------

void Mixer::SetTarget(Voice& v, float volume) {
    // The ramp starts from the current gain, even in the middle of an earlier ramp, so the level
    // does not jump: 1.0 to 0.4 moves by -0.0025 per sample.
    v.target = volume;
    v.rampLeft = kRampSamples;
    v.rampStep = (v.target - v.gain) / static_cast<float>(kRampSamples);
}

void Mixer::Apply(const Command& c) {
    Voice& v = voices_[static_cast<size_t>(c.slot)];
    if (c.kind == Command::Start) {
        v = Voice{};
        v.data = c.data;
        v.frames = c.frames;
        v.step = c.step;
        v.loop = c.flag;
        v.generation = c.generation;
        v.active = true;
        // A new voice starts at its volume at once: its clip fades in by itself.
        v.gain = v.target = c.volume;
        return;
    }
    // The voice may have run out, or the slot may have been restarted, after the command was
    // queued; such a command is dropped.
    if (!v.active || v.generation != c.generation) return;
    switch (c.kind) {
        case Command::Volume:
            SetTarget(v, c.volume);
            break;
        case Command::Halt:
            v.active = false;
            break;
        case Command::Pause:
            v.paused = c.flag;
            break;
        case Command::Start:
            break;
    }
}

void Mixer::MixVoice(Voice& v, int slot, std::span<float> mix) {
    const double length = static_cast<double>(v.frames);
    for (float& out : mix) {
        auto i = static_cast<size_t>(v.position);
        float t = static_cast<float>(v.position - static_cast<double>(i));
        float a = v.data[i];
        // Past the last sample a loop blends into its first sample, while a one-shot blends
        // towards silence.
        float b = i + 1 < v.frames ? v.data[i + 1] : (v.loop ? v.data[0] : 0.f);
        out += (a + (b - a) * t) * v.gain;
        if (v.rampLeft > 0) {
            // The last step assigns the target itself, so rounding in the added steps leaves no
            // residue.
            v.gain = --v.rampLeft == 0 ? v.target : v.gain + v.rampStep;
        }
        v.position += v.step;
        if (v.position >= length) {
            if (!v.loop) {
                v.active = false;
                // The release store pairs with the acquire loads in Play and IsPlaying.
                ended_[static_cast<size_t>(slot)].store(v.generation, std::memory_order_release);
                return;
            }
            // Keeps the overshoot, so a resampled loop stays in time: position 100.25 in a
            // 100-frame clip continues at 0.25.
            v.position -= length;
        }
    }
}

void Mixer::Render(std::span<int16_t> out) {
    {
        std::lock_guard lock(queueMutex_);
        // taken_ was cleared by the previous Render, so the swap leaves an empty queue and does no
        // allocation under the lock.
        taken_.swap(queued_);
    }
    for (const Command& c : taken_) Apply(c);
    taken_.clear();

    size_t frames = out.size() / kChannels;
    for (size_t done = 0; done < frames;) {
        // A request of 2400 frames is mixed as 1024, 1024 and 352; voices and limiter carry their
        // state across the passes.
        size_t n = std::min(kBlock, frames - done);
        std::span<float> mix(mix_.data(), n);
        std::fill(mix.begin(), mix.end(), 0.f);
        for (int k = 0; k < kVoices; ++k) {
            Voice& v = voices_[static_cast<size_t>(k)];
            if (v.active && !v.paused) MixVoice(v, k, mix);
        }
        int16_t* o = out.data() + done * kChannels;
        for (size_t f = 0; f < n; ++f) {
            // The limiter runs even when no voice plays, so the samples still in its delay line
            // come out.
            float y = limiter_.Process(mix[f] * headroom_);
            auto s = static_cast<int16_t>(std::lround(y * 32767.f));
            for (int ch = 0; ch < kChannels; ++ch) o[f * kChannels + static_cast<size_t>(ch)] = s;
        }
        done += n;
    }
    framesRendered_.fetch_add(static_cast<long long>(frames), std::memory_order_relaxed);
}

}  // namespace engine
