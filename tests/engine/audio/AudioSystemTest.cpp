/*
 * Checks how AudioSystem carries the state of AudioSource objects to a backend, once with the
 * silent backend and once with one that records its calls. A test gives the backend to the system,
 * adds the system to an Engine, changes the sources and then runs frames. The backend learns of
 * changes during a tick, so what the device should show is checked after Tick or RunFrames. The
 * recorded voices stay in starting order, which tells a restarted voice from one that merely
 * played on.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/DeviceAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/present/AudioListener.h"
#include "engine/present/AudioSource.h"

using namespace engine;

namespace {

std::shared_ptr<const AudioClip> Tone(float seconds) {
    // The cast drops a fraction of a sample: the clip has seconds times kFrequency samples,
    // rounded down.
    std::vector<float> samples(static_cast<size_t>(seconds * AudioClip::kFrequency));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.3f * std::sin(0.05f * static_cast<float>(i));
    return AudioClip::Create("tone", std::move(samples));
}

// Sets an environment variable for one scope.
struct ScopedEnv {
    std::string name;
    std::string old;
    bool had;
    ScopedEnv(const char* n, const char* value) : name(n), had(std::getenv(n) != nullptr) {
        // The old value is copied before setenv, which may invalidate the pointer getenv returned.
        if (had) old = std::getenv(n);
        setenv(n, value, 1);
    }
    // A variable that did not exist is unset again, since an empty value is not the same as none.
    ~ScopedEnv() { had ? setenv(name.c_str(), old.c_str(), 1) : unsetenv(name.c_str()); }
};

// Records what the audio system asks of a device.
struct RecordingBackend : AudioBackend {
    struct Voice {
        const void* clip;
        float volume;
        bool loop, playing = true, paused = false;
    };
    // Nothing is ever erased: the id is the index, so a stopped voice can still be inspected and
    // later ids stay valid.
    std::vector<Voice> voices;
    bool silent() const override { return false; }
    VoiceId Play(const PcmView& clip, float volume, bool loop) override {
        voices.push_back({clip.identity, volume, loop});
        return static_cast<VoiceId>(voices.size() - 1);
    }
    void SetVolume(VoiceId v, float volume) override { voices.at(static_cast<size_t>(v)).volume = volume; }
    void Stop(VoiceId v) override {
        // A negative id means no voice and is ignored here. SetVolume has no such guard: there the
        // index becomes huge and at() throws.
        if (v >= 0) voices.at(static_cast<size_t>(v)).playing = false;
    }
    bool IsPlaying(VoiceId v) const override { return v >= 0 && voices.at(static_cast<size_t>(v)).playing; }
    void SetPaused(VoiceId v, bool paused) override {
        if (v >= 0) voices.at(static_cast<size_t>(v)).paused = paused;
    }
    int playingCount() const {
        int n = 0;
        for (const Voice& v : voices) n += v.playing;
        return n;
    }
};

TEST(AudioBackendTest, SilentBackendWhenNoDeviceOpensAndSourcesKeepTheirState) {
    LogCapture log;
    std::unique_ptr<AudioBackend> backend;
    {
        // The driver name matters just while the backend opens, so the variable is restored before
        // the engine is built.
        ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
        backend = OpenAudioBackend();
    }
    ASSERT_TRUE(backend->silent());
    EXPECT_EQ(log.Count("no sound device"), 1u);

    Engine engine;
    engine.AddSystem(std::make_unique<AudioSystem>(engine, std::move(backend)));
    AudioSource& music = engine.CreateObject("music").AddComponent<AudioSource>();
    AudioSource& effect = engine.CreateObject("effect").AddComponent<AudioSource>();
    music.clip = Tone(0.5f);
    music.loop = true;
    effect.clip = Tone(0.5f);
    music.Play();
    effect.Play();
    effect.PlayOneShot(Tone(0.2f));
    // At 0.3 s the 0.2 s one-shot is over while both 0.5 s clips still sound. The next 18 frames
    // reach 0.6 s, past the end of the effect, and only the looping music goes on.
    engine.RunFrames(18);  // 0.3 s
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(effect.isPlaying());
    EXPECT_TRUE(effect.oneShots().empty());
    engine.RunFrames(18);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FALSE(effect.isPlaying());

    float before = music.time();
    AudioListener::SetPause(true);
    engine.RunFrames(10);
    EXPECT_FLOAT_EQ(music.time(), before);
    AudioListener::SetPause(false);
    music.Stop();
    engine.Tick();
    EXPECT_FALSE(music.isPlaying());
}

TEST(AudioBackendTest, TheSystemPlaysWhatTheSourcesSay) {
    Engine engine;
    auto recording = std::make_unique<RecordingBackend>();
    // Taken before the pointer is moved away. The move changes the owner and not the object, so
    // the reference holds while the system keeps its backend.
    RecordingBackend& device = *recording;
    engine.AddSystem(std::make_unique<AudioSystem>(engine, std::move(recording)));
    AudioSource& source = engine.CreateObject("music").AddComponent<AudioSource>();
    auto clip = Tone(2.f);
    source.clip = clip;
    source.loop = true;
    source.Play();
    engine.Tick();
    ASSERT_EQ(device.voices.size(), 1u);
    EXPECT_EQ(device.voices[0].clip, clip.get());
    EXPECT_TRUE(device.voices[0].loop);

    // A fade is heard frame by frame; playing on does not restart the voice.
    for (int i = 0; i < 5; ++i) {
        source.SetVolume(source.volume() * 0.5f);
        engine.Tick();
    }
    EXPECT_EQ(device.voices.size(), 1u);
    // Five halvings from full volume: 1, 1/2, 1/4, 1/8, 1/16, 1/32.
    EXPECT_FLOAT_EQ(device.voices[0].volume, 1.f / 32.f);

    // Play again restarts from the start; a one-shot layers a voice of its own.
    engine.RunFrames(3);
    source.Play();
    source.PlayOneShot(clip, 0.5f);
    engine.Tick();
    // Voice 0 is the first play, now stopped, voice 1 the restarted loop and voice 2 the one-shot.
    // The one-shot's own 0.5 is multiplied by the source's 1/32.
    ASSERT_EQ(device.voices.size(), 3u);
    EXPECT_FALSE(device.voices[0].playing);
    EXPECT_TRUE(device.voices[1].playing);
    EXPECT_FALSE(device.voices[2].loop);
    EXPECT_FLOAT_EQ(device.voices[2].volume, 0.5f / 32.f);
    engine.RunFrames(3);
    EXPECT_EQ(device.voices.size(), 3u) << "a one-shot starts once";

    // The global pause holds every voice; Stop ends them all.
    AudioListener::SetPause(true);
    engine.Tick();
    EXPECT_TRUE(device.voices[1].paused);
    EXPECT_TRUE(device.voices[2].paused);
    AudioListener::SetPause(false);
    engine.Tick();
    EXPECT_FALSE(device.voices[1].paused);
    source.Stop();
    engine.Tick();
    EXPECT_EQ(device.playingCount(), 0);

    // A destroyed source stops what it played.
    source.Play();
    engine.Tick();
    EXPECT_EQ(device.playingCount(), 1);
    // The source is still playing here, so the voice has to end through the destruction alone,
    // without a call to Stop.
    engine.Destroy(source.gameObject());
    engine.RunFrames(2);
    EXPECT_EQ(device.playingCount(), 0);
}

}  // namespace
