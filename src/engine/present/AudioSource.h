#pragma once
// A sound source: one clip played with Play (optionally looping) plus any number of one-shots
// layered on top. A backend mixes what `isPlaying` sources report; headless nothing is heard but
// the playing state and positions advance the same way.
//
// Audio runs on real time: positions advance by the unscaled frame time in frame step 1, whatever
// the time scale (a slow-motion volume does not slow the music), and stand still while the global
// audio pause (AudioListener) is on or the application is paused. A non-looping clip stops when
// its length has elapsed. A disabled or inactive source stops everything it plays.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/present/AudioClip.h"

namespace engine {

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    bool mute = false;
    // Plays `clip` when the source starts and each time it is enabled again afterwards (set it
    // right after AddComponent: scene code sets fields after the first enable).
    bool playOnAwake = false;
    bool ignoreListenerPause = false;

    float volume() const { return volume_; }
    // Clamped to [0, 1]; NaN is ignored.
    void SetVolume(float volume);

    // Plays `clip` from its start (restarting it if it already plays). One-shots go on.
    void Play();
    // Layers `clip` once at volume × volumeScale; the main clip is not touched.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.f);
    // Stops the main clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();

    // The main clip or a one-shot is playing (a paused source is not playing).
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Playback position of the main clip, in seconds.
    float time() const { return time_; }

    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        float volumeScale = 1.f;
        float time = 0.f;  // seconds played
    };
    const std::vector<Voice>& oneShots() const { return oneShots_; }
    bool mainClipPlaying() const { return playing_; }

    // Moves playback on by `seconds` of real time (the audio state calls this once per frame).
    void Advance(float seconds);

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    float volume_ = 1.f;
    float time_ = 0.f;
    bool playing_ = false;
    bool paused_ = false;
    bool startedOnce_ = false;
    std::vector<Voice> oneShots_ = [] {
        std::vector<Voice> v;
        v.reserve(8);  // a jump, a land, steps and a voice at once play without allocating
        return v;
    }();
};

}  // namespace engine
