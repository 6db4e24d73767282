#include <gtest/gtest.h>

#include "content/SceneCatalog.h"
#include "content/SoundBank.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/present/AudioSource.h"
#include "menus/PlayerSound.h"

namespace {

// Every clip the level uses: the bank and the runner's own.
std::vector<content::Clip> LevelClips(engine::Engine& e) {
    std::vector<content::Clip> clips = content::SoundBank::Of(e).clips().all();
    if (auto* sound = e.FindObjectOfType<menus::PlayerSound>())
        for (const auto& c :
             {sound->walkSound, sound->jumpSound, sound->FemaleJump, sound->landSound, sound->slipSound})
            clips.push_back(c);
    return clips;
}

TEST(SoundBankTest, AHeadlessRunThatPlaysNothingMakesNoClipButKnowsEveryLength) {
    engine::Engine e;
    content::RegisterPrefabs(e);
    content::RegisterScenes(e);
    e.LoadSceneImmediate(2);
    e.RunSeconds(3.f);
    const content::SoundClips made = content::SynthesizeClips();
    const std::vector<content::Clip> bank = content::SoundBank::Of(e).clips().all(), direct = made.all();
    ASSERT_EQ(bank.size(), direct.size());
    for (size_t k = 0; k < bank.size(); ++k) {
        EXPECT_EQ(bank[k]->frameCount(), direct[k]->samples.size()) << bank[k]->name;
        EXPECT_GT(bank[k]->length(), 0.05f) << bank[k]->name;
    }
    for (const content::Clip& clip : LevelClips(e)) EXPECT_FALSE(clip->made()) << clip->name;
}

// A run with sound makes the clips ahead on a worker: the same samples as made at once, and the
// lengths announced beforehand hold (a mismatch would be logged).
TEST(SoundBankTest, ARunWithSoundMakesTheSameClipsAhead) {
    engine::LogCapture log;
    struct AnyDevice : engine::SilentAudioBackend {
        bool silent() const override { return false; }
    };
    engine::Engine e;
    e.AddSystem(std::make_unique<engine::AudioSystem>(e, std::make_unique<AnyDevice>()));
    const std::vector<content::Clip> bank = content::SoundBank::Of(e).clips().all();
    const content::SoundClips made = content::SynthesizeClips();
    const std::vector<content::Clip> direct = made.all();
    for (size_t k = 0; k < bank.size(); ++k)
        EXPECT_EQ(bank[k]->Samples(), direct[k]->samples) << bank[k]->name;
    EXPECT_EQ(log.Count("sound clip"), 0u);
}

}  // namespace
