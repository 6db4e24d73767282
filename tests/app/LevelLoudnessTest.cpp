// Listens to the levels: each course is played by the bot with the sound recorded through the
// game's own mixer to a WAV, and the file is measured with libebur128 (EBU R128 loudness and true
// peak), beside a second recording of the level music alone from the same run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ebur128.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "app/AutoplayBot.h"
#include "content/SceneCatalog.h"
#include "content/SoundBank.h"
#include "content/SynthClips.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/present/AudioClip.h"
#include "menus/SoundManager.h"

namespace {

// The full mix to one WAV and, from the same voices, the level music alone to another.
class MusicAsideBackend : public engine::AudioBackend {
public:
    MusicAsideBackend(engine::Engine& e, const std::string& fullPath, const std::string& musicPath) : e_(e) {
        std::string error;
        full_ = engine::WavAudioBackend::Create(fullPath, error);
        music_ = engine::WavAudioBackend::Create(musicPath, error);
        EXPECT_TRUE(full_ && music_) << error;
    }
    bool silent() const override { return false; }
    engine::VoiceId Play(const engine::PcmView& clip, float volume, bool loop) override {
        engine::VoiceId v = full_->Play(clip, volume, loop);
        if (clip.identity == content::SoundBank::Of(e_).clips().levelMusic.get())
            musicVoices_[v] = music_->Play(clip, volume, loop);
        return v;
    }
    void SetVolume(engine::VoiceId v, float volume) override {
        full_->SetVolume(v, volume);
        if (auto it = musicVoices_.find(v); it != musicVoices_.end()) music_->SetVolume(it->second, volume);
    }
    void Stop(engine::VoiceId v) override {
        full_->Stop(v);
        if (auto it = musicVoices_.find(v); it != musicVoices_.end()) music_->Stop(it->second);
    }
    bool IsPlaying(engine::VoiceId v) const override { return full_->IsPlaying(v); }
    void SetPaused(engine::VoiceId v, bool paused) override {
        full_->SetPaused(v, paused);
        if (auto it = musicVoices_.find(v); it != musicVoices_.end()) music_->SetPaused(it->second, paused);
    }
    void EndFrame(double seconds) override {
        full_->EndFrame(seconds);
        music_->EndFrame(seconds);
    }

private:
    engine::Engine& e_;
    std::unique_ptr<engine::WavAudioBackend> full_, music_;
    std::map<engine::VoiceId, engine::VoiceId> musicVoices_;
};

std::vector<int16_t> ReadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<int16_t> samples(bytes.size() > 44 ? (bytes.size() - 44) / 2 : 0);
    std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
    return samples;
}

struct Loudness {
    double integrated = -HUGE_VAL, truePeakDb = -HUGE_VAL;
    int largestSample = 0;
    std::vector<double> shortTerm;  // 3 s windows, one a second
};

Loudness Measure(const std::vector<int16_t>& stereo) {
    Loudness l;
    ebur128_state* st =
        ebur128_init(2, engine::Mixer::kSampleRate, EBUR128_MODE_I | EBUR128_MODE_S | EBUR128_MODE_TRUE_PEAK);
    const size_t second = engine::Mixer::kSampleRate;
    for (size_t at = 0; at < stereo.size() / 2; at += second) {
        size_t n = std::min(second, stereo.size() / 2 - at);
        ebur128_add_frames_short(st, stereo.data() + at * 2, n);
        double s = -HUGE_VAL;
        if (at >= 2 * second && ebur128_loudness_shortterm(st, &s) == EBUR128_SUCCESS)
            l.shortTerm.push_back(s);
    }
    ebur128_loudness_global(st, &l.integrated);
    for (unsigned ch = 0; ch < 2; ++ch) {
        double peak = 0;
        ebur128_true_peak(st, ch, &peak);
        l.truePeakDb = std::max(l.truePeakDb, 20.0 * std::log10(std::max(peak, 1e-9)));
    }
    ebur128_destroy(&st);
    for (int16_t s : stereo) l.largestSample = std::max(l.largestSample, std::abs(static_cast<int>(s)));
    return l;
}

struct Recording {
    bool played = false;
    std::vector<int16_t> full, music;
};

// Plays a level with the bot and 3 s past the finish (the end jingle), recording as it goes.
Recording PlayAndRecord(int level) {
    auto dir = std::filesystem::temp_directory_path();
    std::string fullPath = (dir / fmt::format("{}_level{}.wav", getpid(), level)).string();
    std::string musicPath = (dir / fmt::format("{}_level{}_music.wav", getpid(), level)).string();
    Recording r;
    {
        engine::Engine e;
        e.AddSystem(std::make_unique<engine::AudioSystem>(
            e, std::make_unique<MusicAsideBackend>(e, fullPath, musicPath)));
        content::RegisterPrefabs(e);
        content::RegisterScenes(e);
        e.LoadSceneImmediate(level + 1);
        if (!e.FindObjectOfType<menus::SoundManager>()) return r;  // no course built for this level yet
        r.played = true;
        app::AutoplayBot bot(e, level);
        while (!bot.done() && e.time() < 200.0) {
            bot.BeforeFrame();
            if (!bot.done()) e.Tick();
        }
        EXPECT_TRUE(bot.finished()) << bot.ResultLine();
        e.RunSeconds(3.f);
    }
    r.full = ReadWav(fullPath);
    r.music = ReadWav(musicPath);
    std::filesystem::remove(fullPath);
    std::filesystem::remove(musicPath);
    return r;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -HUGE_VAL : v[v.size() / 2];
}

TEST(LevelLoudnessTest, EveryCourseIsLoudEnoughNeverClipsAndKeepsItsMusicAudible) {
    int played = 0;
    for (int level = 1; level <= 10; ++level) {
        Recording r = PlayAndRecord(level);
        if (!r.played) continue;
        ++played;
        SCOPED_TRACE(fmt::format("level {}", level));
        ASSERT_GT(r.full.size(), 10u * 2 * engine::Mixer::kSampleRate);
        Loudness full = Measure(r.full), music = Measure(r.music);
        EXPECT_LE(full.truePeakDb, -1.0);
        EXPECT_LT(full.largestSample, 32767);
        EXPECT_GE(full.integrated, -18.0);
        EXPECT_LE(full.integrated, -12.0);
        // The music sits under the effects but is never buried: in every 3 s stretch of the race
        // where it plays, the full mix is at most 6 LU louder than the music alone (and the
        // effects add something: the median stretch is at least 0.5 LU louder).
        std::vector<double> lift;
        double steady = Median(music.shortTerm);
        for (size_t k = 0; k < std::min(full.shortTerm.size(), music.shortTerm.size()); ++k) {
            if (music.shortTerm[k] > steady - 2.0) lift.push_back(full.shortTerm[k] - music.shortTerm[k]);
        }
        ASSERT_GE(lift.size(), 8u);
        EXPECT_LE(*std::max_element(lift.begin(), lift.end()), 6.0);
        EXPECT_GE(Median(lift), 0.5);
        RecordProperty(fmt::format("level{}_lufs", level), fmt::format("{:.1f}", full.integrated));
        std::printf(
            "level %d: integrated %.1f LUFS, true peak %.2f dBTP, largest sample %d, music %.1f LUFS, "
            "mix over music median %.1f max %.1f LU\n",
            level, full.integrated, full.truePeakDb, full.largestSample, music.integrated, Median(lift),
            *std::max_element(lift.begin(), lift.end()));
    }
    EXPECT_GE(played, 1);
}

// The loudest 400 ms of a clip played once at volume 1 on both speakers, in LUFS.
double PeakMomentary(const engine::AudioClip& clip) {
    const std::vector<float>& mono = clip.Samples();
    ebur128_state* st = ebur128_init(2, static_cast<unsigned>(clip.frequency), EBUR128_MODE_M);
    std::vector<float> stereo;
    // Half a second of silence on both sides, so a short clip has whole windows around it.
    size_t pad = static_cast<size_t>(clip.frequency) / 2;
    for (size_t i = 0; i < mono.size() + 2 * pad; ++i) {
        float v = i >= pad && i < pad + mono.size() ? mono[i - pad] : 0.f;
        stereo.push_back(v);
        stereo.push_back(v);
    }
    double loudest = -HUGE_VAL;
    size_t step = static_cast<size_t>(clip.frequency) / 100;
    for (size_t at = 0; at < stereo.size() / 2; at += step) {
        ebur128_add_frames_float(st, stereo.data() + at * 2, std::min(step, stereo.size() / 2 - at));
        double m = -HUGE_VAL;
        if (ebur128_loudness_momentary(st, &m) == EBUR128_SUCCESS) loudest = std::max(loudest, m);
    }
    ebur128_destroy(&st);
    return loudest;
}

// Each clip alone at volume 1: the moves and pickups in one band, the footsteps and the button
// quieter beds, the jingles as loud as the loudest move, the music loops under all of them. The
// loudest 400 ms is what a player compares; no clip leaves [-1, 1].
TEST(ClipLevelsTest, EffectsSitInOneBandAndTheMusicUnderThem) {
    const content::SoundClips c = content::SynthesizeClips();
    struct Case {
        const char* name;
        content::Clip clip;
        double low, high;
    };
    constexpr double kMoveLow = -18.5, kMoveHigh = -12.5;
    const Case cases[] = {
        {"walk", content::synth::Steps("walk", 4, 1.f, 0.9f), -24.0, -20.0},
        {"jump", content::synth::Sweep("jump", 220.f, 440.f, 0.18f, 0.37f), kMoveLow, kMoveHigh},
        {"femaleJump", content::synth::Sweep("femaleJump", 440.f, 880.f, 0.18f, 0.36f), kMoveLow, kMoveHigh},
        {"land", content::synth::Noise("land", 0.12f, 0.08f, 2.6f), kMoveLow, kMoveHigh},
        {"slip", content::synth::Noise("slip", 0.4f, 0.5f, 0.49f), kMoveLow, kMoveHigh},
        {"footsteps", c.footsteps, -24.0, -20.0},
        {"jumpMale", c.jumpMale, kMoveLow, kMoveHigh},
        {"jumpFemale", c.jumpFemale, kMoveLow, kMoveHigh},
        {"landing", c.landing, kMoveLow, kMoveHigh},
        {"slide", c.slide, kMoveLow, kMoveHigh},
        {"boost", c.boost, kMoveLow, kMoveHigh},
        {"glass", c.glass, kMoveLow, kMoveHigh},
        {"coin", c.coin, kMoveLow, kMoveHigh},
        {"button", c.button, -21.0, -17.0},
        {"checkpoint", c.checkpoint, kMoveLow, kMoveHigh},
        {"revive", c.revive, kMoveLow, kMoveHigh},
        {"levelEnd", c.levelEnd, -14.5, -12.0},
        {"levelFailed", c.levelFailed, -14.5, -12.0},
        {"menuMusic", c.menuMusic, -17.5, -15.0},
        {"levelMusic", c.levelMusic, -17.5, -15.0},
    };
    for (const Case& k : cases) {
        double loudest = PeakMomentary(*k.clip);
        EXPECT_GE(loudest, k.low) << k.name;
        EXPECT_LE(loudest, k.high) << k.name;
        float peak = 0.f;
        for (float v : k.clip->Samples()) peak = std::max(peak, std::abs(v));
        EXPECT_LE(peak, 1.f) << k.name;
    }
}

}  // namespace
