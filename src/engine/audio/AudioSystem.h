#pragma once
// Plays what the AudioSource models say on an audio backend: the main clip (loop, volume every
// frame so fades are heard, restarts), one-shots, stops, the source's own pause, the global audio
// pause (AudioListener) and the application's pause. Runs in frame step 6, after every model
// change of the frame, and then tells the backend how much real time the frame took (a recording
// mixes that much). Main thread.
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"

namespace engine {

class AudioSource;
struct AudioClip;

class AudioSystem : public EngineSystem {
public:
    AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    void Render() override;
    AudioBackend& backend() { return *backend_; }
    // Voices started so far (tests and the overlay).
    long long voicesStarted() const { return voicesStarted_; }

private:
    struct Track {
        Handle<Component> source;
        const AudioSource* key = nullptr;
        VoiceId main = -1;
        const AudioClip* mainClip = nullptr;
        float lastTime = 0.f;
        bool wasPlaying = false;
        // The source's one-shots at the last sync (clip, seconds played), to tell new ones apart.
        std::vector<std::pair<const AudioClip*, float>> lastShots;
        std::vector<VoiceId> shots;
        bool seen = false;
    };
    Track& TrackFor(AudioSource& source);
    void Sync(AudioSource& source, Track& track, bool globallyPaused, float masterVolume);
    VoiceId Start(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop);
    void StopAll(Track& track);

    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Track> tracks_;
    // Every clip played so far: a voice may still read its samples on the device's thread.
    std::vector<std::shared_ptr<const AudioClip>> heldClips_;
    long long voicesStarted_ = 0;
    double lastRealTime_ = 0.0;
};

}  // namespace engine
