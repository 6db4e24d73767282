/*
 * Plays clips through SDL_mixer, which does the mixing. Open starts the audio subsystem and the
 * device; Play converts a clip on first use, starts it on a free channel and returns an id made of
 * channel and generation. The other voice calls map that id back with ChannelOf and do nothing for
 * a stale one. Converted clips stay in cache_, whose buffers SDL_mixer reads directly, so channels
 * must stop before an entry goes away.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

// Callers get a usable backend even without a sound device, as the silent one takes over.
std::unique_ptr<AudioBackend> OpenAudioBackend() {
    if (auto mixer = MixerAudioBackend::Open()) return mixer;
    return std::make_unique<SilentAudioBackend>();
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("no sound device ({}); sound is off", SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning("no sound device ({}); sound is off", Mix_GetError());
        // Balances the successful SDL_InitSubSystem above, since no object exists yet whose
        // destructor would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend);
    Uint16 format = 0;
    // The device may open with another rate or channel count than requested; Convert works from
    // the values read here.
    Mix_QuerySpec(&backend->deviceRate_, &format, &backend->deviceChannels_);
    Mix_AllocateChannels(kChannels);
    Log::Info("sound on {} at {} Hz, {} channels", SDL_GetCurrentAudioDriver(), backend->deviceRate_,
              backend->deviceChannels_);
    return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
    // Playback stops before the chunks are freed, and the chunks are freed while the mixer is
    // still open. The sample buffers go last, when cache_ itself is destroyed.
    Mix_HaltChannel(-1);
    for (auto& [identity, converted] : cache_) Mix_FreeChunk(converted.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

MixerAudioBackend::Converted* MixerAudioBackend::Convert(const PcmView& clip) {
    // A hit depends on the identity alone and the samples are not compared, so an identity reused
    // for other sound data needs Forget first.
    auto it = cache_.find(clip.identity);
    if (it != cache_.end()) return &it->second;
    if (clip.samples.empty() || clip.sampleRate <= 0) return nullptr;
    Converted c;
    // Linear resampling to the device's rate, the mono signal on every channel.
    double step = static_cast<double>(clip.sampleRate) / deviceRate_;
    // Counts the output positions that fall on or before the last input sample: 5 samples at 22050
    // Hz on a 44100 Hz device give step 0.5 and floor(4 / 0.5) + 1 = 9 frames.
    auto frames = static_cast<size_t>(std::floor(static_cast<double>(clip.samples.size() - 1) / step)) + 1;
    c.frames.resize(frames * static_cast<size_t>(deviceChannels_));
    for (size_t f = 0; f < frames; ++f) {
        double pos = static_cast<double>(f) * step;
        auto i = static_cast<size_t>(pos);
        double t = pos - static_cast<double>(i);
        // At the last sample there is no next one, so it is blended with itself.
        double a = clip.samples[i], b = clip.samples[std::min(i + 1, clip.samples.size() - 1)];
        auto s = static_cast<int16_t>(std::lround(std::clamp(a + (b - a) * t, -1.0, 1.0) * 32767.0));
        for (int ch = 0; ch < deviceChannels_; ++ch)
            c.frames[f * static_cast<size_t>(deviceChannels_) + ch] = s;
    }
    c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.frames.data()),
                                static_cast<Uint32>(c.frames.size() * sizeof(int16_t)));
    // A failure is not cached, so the next Play of the clip tries again.
    if (!c.chunk) {
        Log::Warning("sound: cannot prepare a clip ({})", Mix_GetError());
        return nullptr;
    }
    // The chunk points into frames: the vector's buffer stays put when the entry moves.
    return &cache_.emplace(clip.identity, std::move(c)).first->second;
}

VoiceId MixerAudioBackend::Play(const PcmView& clip, float volume, bool loop) {
    Converted* c = Convert(clip);
    if (!c) return -1;
    // Channel -1 asks for the first free one, and the call fails when all are busy. A loop count
    // of -1 repeats without end, 0 plays once.
    int channel = Mix_PlayChannel(-1, c->chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return -1;
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
    int generation = ++generation_[static_cast<size_t>(channel)];
    // Masking to 20 bits keeps the id within an int; ChannelOf applies the same mask before it
    // compares.
    return channel + kChannels * (generation & 0xFFFFF);
}

int MixerAudioBackend::ChannelOf(VoiceId voice) const {
    if (voice < 0) return -1;
    int channel = voice % kChannels;
    return (generation_[static_cast<size_t>(channel)] & 0xFFFFF) == voice / kChannels ? channel : -1;
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
    int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

void MixerAudioBackend::Stop(VoiceId voice) {
    int channel = ChannelOf(voice);
    if (channel >= 0) Mix_HaltChannel(channel);
}

bool MixerAudioBackend::IsPlaying(VoiceId voice) const {
    int channel = ChannelOf(voice);
    // Mix_Playing also counts a paused channel, so a paused voice still reports as playing.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void MixerAudioBackend::SetPaused(VoiceId voice, bool paused) {
    int channel = ChannelOf(voice);
    if (channel < 0) return;
    bool now = Mix_Paused(channel) != 0;
    if (paused && !now) Mix_Pause(channel);
    if (!paused && now) Mix_Resume(channel);
}

void MixerAudioBackend::Forget(const void* identity) {
    auto it = cache_.find(identity);
    if (it == cache_.end()) return;
    // Several channels may share this chunk, so all are checked. They must be halted before the
    // chunk is freed, and erasing the entry then releases the samples the chunk pointed to.
    for (int ch = 0; ch < kChannels; ++ch)
        if (Mix_GetChunk(ch) == it->second.chunk) Mix_HaltChannel(ch);
    Mix_FreeChunk(it->second.chunk);
    cache_.erase(it);
}

}  // namespace engine
