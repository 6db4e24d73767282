#include "play/ProgressKeys.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace play {

int ReadChosenCharacter(const engine::PreferenceStore& prefs) {
    int value = prefs.GetInt(keys::ChoosenCharacter, defaults::ChoosenCharacter);
    if (value < 0 || value >= kCharacterCount) {
        engine::Log::Warning("\"{}\" holds {}, outside 0-{}; using {}", keys::ChoosenCharacter, value,
                             kCharacterCount - 1, defaults::CharacterWhenOutOfRange);
        return defaults::CharacterWhenOutOfRange;
    }
    return value;
}

int ReadLevelProgression(const engine::PreferenceStore& prefs) {
    int value = prefs.GetInt(keys::LevelProgression, defaults::LevelProgression);
    if (value < scenes::FirstLevel || value > scenes::LastLevel) {
        engine::Log::Warning("\"{}\" holds {}, outside {}-{}; using {}", keys::LevelProgression, value,
                             scenes::FirstLevel, scenes::LastLevel, defaults::LevelProgression);
        return defaults::LevelProgression;
    }
    return value;
}

bool IsOpenWorldMode(const engine::PreferenceStore& prefs) {
    return prefs.GetInt(keys::ModeIs, defaults::ModeIs) == modes::OpenWorld;
}

}  // namespace play

namespace play {

LevelAdvance AdvanceLevelProgression(engine::PreferenceStore& prefs) {
    constexpr int kWrapAbove = 10, kWrapTo = 4;
    int progression = prefs.GetInt(keys::LevelProgression, defaults::LevelProgression);
    if (progression > kWrapAbove) {
        prefs.SetInt(keys::LevelProgression, kWrapTo);
        return {kWrapTo, false};
    }
    ++progression;
    prefs.SetInt(keys::LevelProgression, progression);
    prefs.SetInt(keys::LevelLockStatus, prefs.GetInt(keys::LevelLockStatus, defaults::LevelLockStatus) + 1);
    return {progression, true};
}

int AddToGold(engine::PreferenceStore& prefs, int amount) {
    long long gold = static_cast<long long>(prefs.GetInt(keys::Gold, defaults::Gold)) + amount;
    gold = std::clamp<long long>(gold, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    prefs.SetInt(keys::Gold, static_cast<int>(gold));
    return static_cast<int>(gold);
}

}  // namespace play
