/*
 * Tracks what a source is playing as plain timers: one position for the main clip and one per
 * one-shot, with no mixing here. Enabling registers the source with the audio state, whose frame
 * step then calls Advance, and disabling stops everything and unregisters it.
 */
#include "engine/present/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/present/AudioListener.h"

namespace engine {

void AudioSource::SetVolume(float volume) {
    if (std::isnan(volume)) return;
    volume_ = std::clamp(volume, 0.f, 1.f);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source ('{}')", gameObject().name);
        return;
    }
    paused_ = false;
    time_ = 0.f;
    // Without a clip the source stays stopped, though its position is still reset.
    playing_ = static_cast<bool>(clip);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("PlayOneShot was called with a null AudioClip ('{}')", gameObject().name);
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source ('{}')", gameObject().name);
        return;
    }
    // Written as a negated test so that NaN becomes 0 along with negative scales.
    if (!(volumeScale >= 0.f)) volumeScale = 0.f;
    oneShots_.push_back({std::move(oneShot), volumeScale, 0.f});
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0.f;
    oneShots_.clear();
}

void AudioSource::Pause() {
    // An idle source is left unpaused, so a one-shot started later is not held back.
    if (isPlaying()) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    return !paused_ && (playing_ || !oneShots_.empty());
}

void AudioSource::Advance(float seconds) {
    if (paused_ || !(seconds > 0.f)) return;
    if (playing_) {
        float length = clip ? clip->length() : 0.f;
        time_ += seconds;
        if (time_ >= length) {
            if (loop && length > 0.f) {
                // The remainder keeps the overshoot, so the loop does not drift: at 1.9 s of a 2 s
                // clip, a step of 0.3 s gives 2.2 and leaves 0.2.
                time_ = std::fmod(time_, length);
            } else {
                playing_ = false;
                time_ = 0.f;
            }
        }
    }
    for (Voice& v : oneShots_) v.time += seconds;
    std::erase_if(oneShots_, [](const Voice& v) { return v.time >= v.clip->length(); });
}

void AudioSource::OnEnable() {
    AudioState::Of(engine()).Register(*this);
    // On the first enable startedOnce_ is still false, which leaves playOnAwake to Start; later
    // enables play from here.
    if (startedOnce_ && playOnAwake) Play();
}

void AudioSource::Start() {
    startedOnce_ = true;
    if (playOnAwake && !isPlaying()) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (auto* state = engine().GetSystem<AudioState>()) state->Unregister(*this);
}

}  // namespace engine
