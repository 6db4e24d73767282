#include "content/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/audio/AudioSystem.h"

namespace content {
namespace {

constexpr int kRate = engine::AudioClip::kFrequency;
constexpr float kTau = 6.28318530718f;

using Samples = std::vector<float>;

size_t FramesOf(float seconds) {
    return static_cast<size_t>(seconds * kRate);
}

Samples Silence(float seconds) {
    return Samples(FramesOf(seconds), 0.f);
}

// A small generator of its own: the bank is the same on every run and touches no game random.
struct Noise {
    uint32_t state = 0x9E3779B9u;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.f - 1.f;
    }
};

// Linear attack, then exponential decay (seconds).
float Env(float t, float attack, float decay) {
    if (t < 0.f) return 0.f;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

float Note(int semitonesFromA4) {
    return 440.f * std::pow(2.f, static_cast<float>(semitonesFromA4) / 12.f);
}

// Mixes a voice into `out` from `start` seconds on; `wrap` folds the tail back to the start so a
// loop has no seam.
template <class F>
void Add(Samples& out, float start, float seconds, F voice, bool wrap = false) {
    auto first = static_cast<long>(start * kRate);
    auto count = static_cast<long>(seconds * kRate);
    auto n = static_cast<long>(out.size());
    for (long i = 0; i < count; ++i) {
        long at = first + i;
        if (wrap) at %= n;
        if (at < 0 || at >= n) continue;
        out[static_cast<size_t>(at)] += voice(static_cast<float>(i) / kRate);
    }
}

// A soft bell-like tone: a sine with a little second harmonic.
auto Tone(float freq, float attack, float decay, float gain) {
    return [=](float t) {
        return gain * Env(t, attack, decay) *
               (std::sin(kTau * freq * t) + 0.25f * std::sin(kTau * 2.f * freq * t));
    };
}

// Low-passed noise burst (a one-pole filter keeps it dull rather than hissy).
auto Thud(float freq, float decay, float noiseGain, float toneGain, uint32_t seed) {
    auto noise = std::make_shared<Noise>(Noise{seed});
    auto lp = std::make_shared<float>(0.f);
    return [=](float t) {
        *lp += 0.08f * (noise->Next() - *lp);
        float e = Env(t, 0.003f, decay);
        return e * (noiseGain * *lp * 4.f + toneGain * std::sin(kTau * freq * t * (1.f - 0.3f * t)));
    };
}

// A vowel-like "hup": harmonics of a rising pitch weighted by two formants.
auto Voice(float pitch, float seconds) {
    return [=](float t) {
        float f0 = pitch * (1.f + 0.25f * t / seconds);
        float s = 0.f;
        for (int h = 1; h <= 14; ++h) {
            float f = f0 * static_cast<float>(h);
            float formant = std::exp(-std::pow((f - 750.f) / 260.f, 2.f)) +
                            0.6f * std::exp(-std::pow((f - 1250.f) / 300.f, 2.f));
            s += formant * std::sin(kTau * f * t) / static_cast<float>(h);
        }
        float e = std::min(t / 0.02f, 1.f) * std::max(0.f, 1.f - t / seconds);
        return 0.9f * e * e * s;
    };
}

// Fades both ends over 4 ms (no clicks) and scales the peak to `peak`.
Samples Finish(Samples s, float peak, bool fadeEnds = true) {
    if (fadeEnds) {
        size_t fade = std::min<size_t>(s.size() / 2, kRate / 250);
        for (size_t i = 0; i < fade; ++i) {
            float g = static_cast<float>(i) / static_cast<float>(fade);
            s[i] *= g;
            s[s.size() - 1 - i] *= g;
        }
    }
    float max = 1e-6f;
    for (float v : s) max = std::max(max, std::abs(v));
    for (float& v : s) v *= peak / max;
    return s;
}

Samples Footsteps() {
    Samples s = Silence(0.56f);
    Add(s, 0.f, 0.12f, Thud(85.f, 0.035f, 0.7f, 0.5f, 11), true);
    Add(s, 0.28f, 0.12f, Thud(80.f, 0.035f, 0.7f, 0.5f, 23), true);
    return s;
}

Samples Slide() {
    Samples s = Silence(0.55f);
    Noise noise{7};
    float lp = 0.f, lp2 = 0.f;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float cut = 0.25f - 0.18f * t / 0.55f;
        lp += cut * (noise.Next() - lp);
        lp2 += cut * (lp - lp2);
        s[i] = (lp - lp2) * std::sin(3.14159f * t / 0.55f);
    }
    return s;
}

Samples Boost() {
    Samples s = Silence(0.6f);
    float phase = 0.f;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float f = 260.f * std::pow(4.f, t / 0.6f) * (1.f + 0.01f * std::sin(kTau * 18.f * t));
        phase += kTau * f / kRate;
        s[i] = Env(t, 0.02f, 0.3f) * (std::sin(phase) + 0.3f * std::sin(2.f * phase));
    }
    return s;
}

Samples Glass() {
    Samples s = Silence(0.7f);
    const float partials[] = {2093.f, 3322.f, 4699.f, 5920.f, 7040.f};
    for (int k = 0; k < 5; ++k)
        Add(s, 0.004f * static_cast<float>(k), 0.7f, [&, k](float t) {
            return Env(t, 0.001f, 0.09f + 0.03f * static_cast<float>(k % 2)) *
                   std::sin(kTau * partials[k] * t) / (1.f + 0.4f * k);
        });
    Add(s, 0.f, 0.08f, Thud(400.f, 0.015f, 0.6f, 0.f, 5));
    return s;
}

Samples Arpeggio(std::initializer_list<int> notes, float step, float decay, float tail) {
    Samples s = Silence(step * static_cast<float>(notes.size()) + tail);
    float at = 0.f;
    for (int n : notes) {
        Add(s, at, step + tail, Tone(Note(n), 0.005f, decay, 1.f));
        at += step;
    }
    return s;
}

Samples Fanfare() {
    // C5 E5 G5, then a held C major chord with C6 on top.
    Samples s = Silence(2.2f);
    const int run[] = {3, 7, 10};
    for (int i = 0; i < 3; ++i)
        Add(s, 0.14f * static_cast<float>(i), 0.5f, Tone(Note(run[i]), 0.005f, 0.18f, 0.8f));
    for (int n : {3, 7, 10, 15}) Add(s, 0.45f, 1.75f, Tone(Note(n), 0.01f, 0.7f, 0.55f));
    Add(s, 0.45f, 1.75f, Tone(Note(-9), 0.01f, 0.8f, 0.5f));
    return s;
}

Samples Failed() {
    // G4 F#4 F4, then a long E4 over a low E minor.
    Samples s = Silence(2.f);
    const int run[] = {-2, -3, -4};
    for (int i = 0; i < 3; ++i)
        Add(s, 0.28f * static_cast<float>(i), 0.5f, Tone(Note(run[i]), 0.01f, 0.22f, 0.8f));
    Add(s, 0.84f, 1.16f, Tone(Note(-5), 0.01f, 0.6f, 0.8f));
    Add(s, 0.84f, 1.16f, Tone(Note(-17), 0.02f, 0.7f, 0.45f));
    Add(s, 0.84f, 1.16f, Tone(Note(-14), 0.02f, 0.7f, 0.3f));
    return s;
}

// A loop of `bars` bars of 4 beats: a chord pad, a bass line and an arpeggio; `drums` adds a
// soft kick and hat. Every voice wraps at the end, so the loop has no seam.
Samples Music(float bpm, const std::vector<std::vector<int>>& chords, bool drums, float arpGain) {
    float beat = 60.f / bpm;
    size_t bars = chords.size();
    Samples s = Silence(beat * 4.f * static_cast<float>(bars));
    for (size_t b = 0; b < bars; ++b) {
        float barStart = beat * 4.f * static_cast<float>(b);
        const std::vector<int>& chord = chords[b];
        for (int n : chord)
            Add(
                s, barStart, beat * 4.5f,
                [f = Note(n), beat](float t) {
                    float e = std::min(t / 0.15f, 1.f) * std::exp(-t / (beat * 3.f));
                    return 0.16f * e * (std::sin(kTau * f * t) + 0.12f * std::sin(kTau * 3.f * f * t));
                },
                true);
        for (int k = 0; k < 4; ++k)
            Add(s, barStart + beat * static_cast<float>(k), beat * 1.2f,
                Tone(Note(chord[0] - 24), 0.01f, beat * 0.5f, 0.35f), true);
        for (int k = 0; k < 8; ++k) {
            int n = chord[static_cast<size_t>(k) % chord.size()] + (k >= 4 ? 12 : 0);
            Add(s, barStart + beat * 0.5f * static_cast<float>(k), beat,
                Tone(Note(n), 0.004f, beat * 0.25f, arpGain), true);
        }
        if (drums)
            for (int k = 0; k < 4; ++k) {
                float at = barStart + beat * static_cast<float>(k);
                Add(
                    s, at, 0.2f,
                    [](float t) {
                        return 0.55f * Env(t, 0.002f, 0.06f) * std::sin(kTau * (110.f - 160.f * t) * t);
                    },
                    true);
                Add(s, at + beat * 0.5f, 0.06f, Thud(6000.f, 0.012f, 0.12f, 0.f, 99 + k), true);
            }
    }
    return s;
}

// Menu: calm, 96 BPM, C - Am - F - G. Level: brighter, 124 BPM, with drums, Am - F - C - G.
const std::vector<std::vector<int>> kMenuChords = {{3, 7, 10}, {0, 3, 7}, {-4, 0, 3}, {-2, 2, 5}};
const std::vector<std::vector<int>> kLevelChords = {{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}};
constexpr float kMenuBpm = 96.f, kLevelBpm = 124.f;

float MusicSeconds(float bpm, size_t bars) {
    return 60.f / bpm * 4.f * static_cast<float>(bars);
}

Samples JumpVoice(float pitch, float seconds) {
    Samples s = Silence(seconds);
    Add(s, 0.f, seconds, Voice(pitch, seconds));
    return s;
}

// One clip of the bank: where it goes, how long it is (known without making it) and how it is made.
struct Recipe {
    Clip SoundClips::*slot;
    const char* name;
    float seconds;
    std::function<Samples()> make;
};

// The music first, then the interface and course sounds, so a worker making them ahead is rarely
// waited for; the runner's own voice clips last (the runner plays its own synthesized set).
std::vector<Recipe> Recipes() {
    return {
        {&SoundClips::levelMusic, "music_level", MusicSeconds(kLevelBpm, kLevelChords.size()),
         [] { return Finish(Music(kLevelBpm, kLevelChords, true, 0.14f), 0.57f, false); }},
        {&SoundClips::menuMusic, "music_menu", MusicSeconds(kMenuBpm, kMenuChords.size()),
         [] { return Finish(Music(kMenuBpm, kMenuChords, false, 0.12f), 0.36f, false); }},
        {&SoundClips::button, "button", 0.09f,
         [] {
             Samples s = Silence(0.09f);
             Add(s, 0.f, 0.09f, Tone(Note(12), 0.002f, 0.02f, 1.f));
             return Finish(std::move(s), 0.7f);
         }},
        {&SoundClips::boost, "boost", 0.6f, [] { return Finish(Boost(), 0.43f); }},
        {&SoundClips::glass, "glass", 0.7f, [] { return Finish(Glass(), 0.7f); }},
        // A little under the others: on a won race it plays over the reward's count-up, and the
        // music must stay audible under both.
        {&SoundClips::levelEnd, "level_end", 2.2f, [] { return Finish(Fanfare(), 0.5f); }},
        {&SoundClips::levelFailed, "level_failed", 2.f, [] { return Finish(Failed(), 0.49f); }},
        {&SoundClips::checkpoint, "checkpoint", 0.09f * 3 + 0.3f,
         [] {
             return Finish(Arpeggio({3, 7, 10}, 0.09f, 0.12f, 0.3f), 0.53f);
         }},
        {&SoundClips::coin, "coin", 0.4f,
         [] {
             Samples s = Silence(0.4f);
             Add(s, 0.f, 0.4f, Tone(Note(14), 0.002f, 0.05f, 0.7f));
             Add(s, 0.07f, 0.33f, Tone(Note(19), 0.002f, 0.12f, 0.8f));
             return Finish(std::move(s), 0.57f);
         }},
        {&SoundClips::revive, "revive", 0.08f * 5 + 0.5f,
         [] {
             return Finish(Arpeggio({-2, 3, 7, 10, 15}, 0.08f, 0.2f, 0.5f), 0.53f);
         }},
        {&SoundClips::footsteps, "walk", 0.56f, [] { return Finish(Footsteps(), 0.5f, false); }},
        {&SoundClips::jumpMale, "jump", 0.26f, [] { return Finish(JumpVoice(150.f, 0.26f), 0.95f); }},
        {&SoundClips::jumpFemale, "jump_female", 0.24f, [] { return Finish(JumpVoice(290.f, 0.24f), 0.9f); }},
        {&SoundClips::landing, "land", 0.3f,
         [] {
             Samples s = Silence(0.3f);
             Add(s, 0.f, 0.3f, Thud(70.f, 0.06f, 0.8f, 0.9f, 3));
             return Finish(std::move(s), 0.95f);
         }},
        {&SoundClips::slide, "slide", 0.55f, [] { return Finish(Slide(), 0.37f); }},
    };
}

SoundClips MakeClips(bool deferred) {
    SoundClips c;
    for (Recipe& r : Recipes()) {
        size_t frames = FramesOf(r.seconds);  // a clip's length, without making its samples
        c.*r.slot = deferred ? engine::AudioClip::Deferred(r.name, frames, std::move(r.make))
                             : engine::AudioClip::Create(r.name, r.make());
    }
    return c;
}

}  // namespace

std::vector<Clip> SoundClips::all() const {
    return {levelMusic, menuMusic, button,    boost,    glass,      levelEnd, levelFailed, checkpoint,
            coin,       revive,    footsteps, jumpMale, jumpFemale, landing,  slide};
}

SoundClips SynthesizeClips() {
    return MakeClips(/*deferred=*/false);
}

SoundBank::SoundBank(bool makeAhead) : clips_(MakeClips(/*deferred=*/true)) {
    if (!makeAhead) return;
    worker_ = std::thread([clips = clips_.all()] {
        for (const Clip& clip : clips) clip->Samples();
    });
}

SoundBank::~SoundBank() {
    if (worker_.joinable()) worker_.join();
}

SoundBank& SoundBank::Of(engine::Engine& engine) {
    if (auto* bank = engine.GetSystem<SoundBank>()) return *bank;
    // Only a run that plays sound makes the clips, on a worker so start-up does not wait for them.
    auto* audio = engine.GetSystem<engine::AudioSystem>();
    bool audible = audio && !audio->backend().silent();
    auto bank = std::unique_ptr<SoundBank>(new SoundBank(audible));
    SoundBank& ref = *bank;
    engine.AddSystem(std::move(bank));
    return ref;
}

}  // namespace content
