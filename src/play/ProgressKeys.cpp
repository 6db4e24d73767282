#include "play/ProgressKeys.h"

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
