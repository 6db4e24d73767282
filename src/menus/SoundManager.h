#pragma once
// The game's music and interface sounds: one source per role, and per-frame fades between the
// level music and the end and failure jingles. Each fade is its own routine on this component; a
// later fade does not cancel an earlier one on the same source.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
}

namespace menus {

class SoundManager : public engine::Component {
public:
    enum Source { MenuMusic = 0, LevelMusic = 1, EndSound = 2, ButtonPress = 3, Boost = 4, LevelFailed = 5 };
    static constexpr int kSourceCount = 6;
    // Per frame a fade moves the volume by 1% of what is left to go.
    static constexpr float kFadeRate = 0.01f;
    // A fade-out stops its source once the volume is at or below this.
    static constexpr float kSilent = 0.02f;
    // A fade-in ends here and sets the volume to 1: closer than this, 1% of the gap is below the
    // float resolution near 1 and the volume would never reach 1.
    static constexpr float kFull = 1.f - 1e-4f;

    // The first one created; cleared when it is destroyed.
    inline static SoundManager* Instance = nullptr;

    std::array<engine::Handle<engine::AudioSource>, kSourceCount> audioSource;  // scene value

    void PlayBGMusicOne();
    void PlayerBGMusicTwo();
    void PlayButtonPressedSound();
    void PlayBoostSound();
    void PlayEndSound();
    void PlayLevelFailedSound();
    void PlayReviveSound();

    // The fades; each operation returns its routine, which the caller starts.
    engine::Routine LowerVolume(engine::Handle<engine::AudioSource> source);
    engine::Routine IncreaseVolume(engine::Handle<engine::AudioSource> source);

    void Awake() override;
    void OnDestroy() override;

private:
    void PlayFromStart(int index);
    // Fades `from` out if it is playing and fades `to` in.
    void CrossFade(int from, int to);
};

}  // namespace menus
