/*
 * Reads saved progress from the preference store, replacing values the game can't use with a
 * fallback, and writes the two changes made to it here: a level step and a gold change. The
 * checking readers warn but leave the bad value in the store, so the next read of it warns again.
 */
#include "play/ProgressKeys.h"

#include <algorithm>
#include <limits>
#include <string>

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
    // A stored 12 is the first open-world scene, not a rooftop level, so it reads as 2.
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

int ReadCount(const engine::PreferenceStore& prefs, std::string_view key, int fallback) {
    if (!prefs.HasKey(key)) return fallback;
    // The key is known to exist here, so getting this unlikely fallback back is taken as a value
    // of another type. A stored int minimum would take the same path.
    constexpr int kNotAnInt = std::numeric_limits<int>::min();
    int value = prefs.GetInt(key, kNotAnInt);
    if (value == kNotAnInt) {
        engine::Log::Warning("\"{}\" is not stored as a number; using {}", key, fallback);
        return fallback;
    }
    if (value < 0) {
        engine::Log::Warning("\"{}\" holds {}, below 0; using {}", key, value, fallback);
        return fallback;
    }
    return value;
}

int ReadGold(const engine::PreferenceStore& prefs) {
    return ReadCount(prefs, keys::Gold, defaults::Gold);
}

int ReadLevelLockStatus(const engine::PreferenceStore& prefs) {
    return ReadCount(prefs, keys::LevelLockStatus, defaults::LevelLockStatus);
}

bool IsRosterUnlocked(const engine::PreferenceStore& prefs, std::string_view key) {
    if (!prefs.HasKey(key)) return false;
    // The same probe as in ReadCount: the key exists, so this control character coming back is
    // taken to mean that no text was stored.
    constexpr std::string_view kNotAString = "\x01";
    std::string value = prefs.GetString(key, kNotAString);
    if (value == kNotAString) {
        engine::Log::Warning("\"{}\" is not stored as text; the character counts as locked", key);
        return false;
    }
    return value == keys::Unlocked;
}

}  // namespace play

namespace play {

LevelAdvance AdvanceLevelProgression(engine::PreferenceStore& prefs) {
    // A stored 10 becomes 11 and raises the lock status by 1. A stored 11 goes to 4 and leaves the
    // lock status alone, so the wrap does not count as progress.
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
    // A stored balance below 0 counts as 0, as ReadGold reads it: a reward never pays off a debt.
    long long gold = static_cast<long long>(ReadGold(prefs)) + amount;
    // The sum is made in long long and clamped before the cast: a balance of 2147483647 plus 100
    // stays 2147483647 instead of overflowing int.
    gold = std::clamp<long long>(gold, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    prefs.SetInt(keys::Gold, static_cast<int>(gold));
    return static_cast<int>(gold);
}

}  // namespace play
