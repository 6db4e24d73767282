/*
 * Plays sources by their role index and fades between them with coroutines that change the volume
 * a little each frame. CrossFade starts one routine to lower the old source, if it is playing, and
 * another to raise the new one; the two run independently.
 */
#include "menus/SoundManager.h"

#include "engine/core/Engine.h"
#include "engine/present/AudioSource.h"

namespace menus {

void SoundManager::Awake() {
    if (!Instance) Instance = this;
}

void SoundManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SoundManager::PlayFromStart(int index) {
    if (engine::AudioSource* source = audioSource[static_cast<size_t>(index)].get()) source->Play();
}

void SoundManager::PlayBGMusicOne() {
    PlayFromStart(MenuMusic);
}

void SoundManager::PlayerBGMusicTwo() {
    PlayFromStart(LevelMusic);
}

void SoundManager::PlayButtonPressedSound() {
    PlayFromStart(ButtonPress);
}

void SoundManager::PlayBoostSound() {
    PlayFromStart(Boost);
}

void SoundManager::CrossFade(int from, int to) {
    const auto& out = audioSource[static_cast<size_t>(from)];
    if (out && out->isPlaying()) StartCoroutine(LowerVolume(out));
    StartCoroutine(IncreaseVolume(audioSource[static_cast<size_t>(to)]));
}

void SoundManager::PlayEndSound() {
    CrossFade(LevelMusic, EndSound);
}

void SoundManager::PlayLevelFailedSound() {
    CrossFade(LevelMusic, LevelFailed);
}

void SoundManager::PlayReviveSound() {
    CrossFade(LevelFailed, LevelMusic);
}

engine::Routine SoundManager::LowerVolume(engine::Handle<engine::AudioSource> source) {
    while (source) {
        float volume = source->volume();
        if (volume <= kSilent) {
            source->Stop();
            co_return;
        }
        // Each frame keeps 99% of the volume: 1 becomes 0.99, then 0.9801, and about 390 frames
        // pass before 0.02 is reached.
        source->SetVolume(volume - volume * kFadeRate);
        co_await engine::NextFrame{};
    }
}

engine::Routine SoundManager::IncreaseVolume(engine::Handle<engine::AudioSource> source) {
    if (!source) co_return;
    // Playing starts at the volume the source has now: one that was faded out rises from about
    // 0.02, while one already at 1 skips the loop.
    source->Play();
    while (source && source->volume() < 1.f) {
        float volume = source->volume();
        if (volume >= kFull) {
            source->SetVolume(1.f);
            co_return;
        }
        source->SetVolume(volume + (1.f - volume) * kFadeRate);
        co_await engine::NextFrame{};
    }
}

}  // namespace menus
