#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/present/AudioListener.h"
#include "engine/present/AudioSource.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : engine_(engine), backend_(std::move(backend)), lastRealTime_(engine.unscaledTime()) {}

AudioSystem::~AudioSystem() {
    for (Track& t : tracks_) StopAll(t);
    // A device mixes on its own thread from the clips' samples: it goes before the clips do.
    backend_.reset();
}

AudioSystem::Track& AudioSystem::TrackFor(AudioSource& source) {
    for (Track& t : tracks_)
        if (t.key == &source && t.source) return t;
    tracks_.push_back({});
    Track& t = tracks_.back();
    t.source = Handle<Component>(&source);
    t.key = &source;
    return t;
}

VoiceId AudioSystem::Start(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    if (!clip || clip->frameCount() == 0) return -1;
    if (std::find(heldClips_.begin(), heldClips_.end(), clip) == heldClips_.end()) heldClips_.push_back(clip);
    // A deferred clip is made here at the latest (or is being made on a worker, then this waits).
    PcmView view{clip->Samples(), clip->frequency, clip.get()};
    VoiceId v = backend_->Play(view, volume, loop);
    ++voicesStarted_;
    return v;
}

void AudioSystem::StopAll(Track& t) {
    backend_->Stop(t.main);
    t.main = -1;
    for (VoiceId v : t.shots) backend_->Stop(v);
    t.shots.clear();
}

void AudioSystem::Sync(AudioSource& s, Track& t, bool globallyPaused, float masterVolume) {
    bool paused = s.isPaused() || (globallyPaused && !s.ignoreListenerPause);
    float volume = s.mute ? 0.f : s.volume() * masterVolume;

    // The main clip: (re)started when the model starts or restarts it, or swaps its clip.
    bool playing = s.mainClipPlaying() && s.clip;
    if (playing) {
        bool restarted = !t.wasPlaying || t.mainClip != s.clip.get() || s.time() + 1e-4f < t.lastTime;
        if (restarted) {
            backend_->Stop(t.main);
            t.main = Start(s.clip, volume, s.loop);
            t.mainClip = s.clip.get();
        }
        backend_->SetVolume(t.main, volume);
        backend_->SetPaused(t.main, paused);
    } else if (t.main >= 0) {
        backend_->Stop(t.main);
        t.main = -1;
        t.mainClip = nullptr;
    }
    t.wasPlaying = playing;
    t.lastTime = s.time();

    // One-shots: the model appends new ones at the end and drops finished ones without reordering
    // the rest, and every survivor has played at least as long as at the last sync. Walking both
    // lists in order, an entry that matches no survivor is new.
    const auto& shots = s.oneShots();
    if (shots.empty() && !s.mainClipPlaying()) {
        for (VoiceId v : t.shots) backend_->Stop(v);
        t.shots.clear();
    }
    size_t j = 0;
    for (const AudioSource::Voice& shot : shots) {
        bool old = false;
        while (j < t.lastShots.size()) {
            auto [clip, played] = t.lastShots[j++];
            if (clip == shot.clip.get() && shot.time + 1e-5f >= played) {
                old = true;
                break;
            }
        }
        if (old) continue;
        j = t.lastShots.size();
        VoiceId v = Start(shot.clip, volume * shot.volumeScale, false);
        if (v >= 0) t.shots.push_back(v);
    }
    t.lastShots.clear();
    for (const AudioSource::Voice& shot : shots) t.lastShots.emplace_back(shot.clip.get(), shot.time);
    std::erase_if(t.shots, [&](VoiceId v) { return !backend_->IsPlaying(v); });
    for (VoiceId v : t.shots) backend_->SetPaused(v, paused);
}

void AudioSystem::Render() {
    AudioState& state = AudioState::Of(engine_);
    bool globallyPaused = state.pause || engine_.applicationPaused();
    for (Track& t : tracks_) t.seen = false;
    for (AudioSource* s : state.sources()) {
        if (!s || s->destroyed()) continue;
        Track& t = TrackFor(*s);
        t.seen = true;
        Sync(*s, t, globallyPaused, state.volume);
    }
    // Sources gone (destroyed, disabled) stop what they played.
    for (Track& t : tracks_)
        if (!t.seen || !t.source) StopAll(t);
    std::erase_if(tracks_, [](const Track& t) { return !t.seen || !t.source; });
    double now = engine_.unscaledTime();
    backend_->EndFrame(now - lastRealTime_);
    lastRealTime_ = now;
}

}  // namespace engine
