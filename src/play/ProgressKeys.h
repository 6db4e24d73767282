#pragma once
// The saved-progress keys of the preference store and the scene numbering they rely on.
// Every reader and writer uses these names; the defaults are the values when a key is absent.
#include <array>
#include <string_view>

namespace engine {
class PreferenceStore;
}

namespace play {

namespace keys {
inline constexpr std::string_view Gold = "Gold";
inline constexpr std::string_view LevelProgression = "LevelProgression";
inline constexpr std::string_view LevelLockStatus = "LevelLockStatus";
inline constexpr std::string_view ModeIs = "ModeIs";
inline constexpr std::string_view ChoosenCharacter = "ChoosenCharacter";
inline constexpr std::string_view JoystickTut = "JoystickTut";

// Main-menu roster: "True" = unlocked, anything else locked. Indexed like the character models.
inline constexpr std::array<std::string_view, 17> Roster = {
    "Amazon", "Baseball", "BioHaz",   "Boxer",  "Clown",  "FlatyBoss", "Footballer", "Goalkeeper", "Hero",
    "Hockey", "Karate",   "Repairer", "Roller", "Skater", "Skier",     "Tennis",     "Volleyball"};
inline constexpr std::string_view Unlocked = "True";
inline constexpr std::string_view Locked = "False";
}  // namespace keys

namespace defaults {
inline constexpr int Gold = 0;
inline constexpr int LevelProgression = 2;
inline constexpr int LevelLockStatus = 0;
inline constexpr int ModeIs = 0;
inline constexpr int ChoosenCharacter = 0;      // when read and absent
inline constexpr int FirstStartCharacter = 11;  // written by the main menu when absent: the Repairer
inline constexpr int CharacterWhenOutOfRange = 11;
}  // namespace defaults

// Build indexes.
namespace scenes {
inline constexpr int Splash = 0;
inline constexpr int MainMenu = 1;
inline constexpr int FirstLevel = 2;  // level n is scene n + 1
inline constexpr int LastLevel = 11;
inline constexpr int OpenWorldBricks = 12;
inline constexpr int OpenWorldIndustrial = 13;
inline constexpr int LevelCount = 10;
constexpr int LevelScene(int level) {
    return level + 1;
}
}  // namespace scenes

// "ModeIs" values.
namespace modes {
inline constexpr int RooftopRace = 1;
inline constexpr int OpenWorld = 2;
}  // namespace modes

inline constexpr int kCharacterCount = 17;

// "ChoosenCharacter" as a model index 0-16; a stored value outside that range reads as 11 with one
// warning line (absent reads as 0, as every reader passes no default).
int ReadChosenCharacter(const engine::PreferenceStore& prefs);
// "LevelProgression" as a rooftop level scene 2-11; a stored value outside reads as 2 with one warning.
int ReadLevelProgression(const engine::PreferenceStore& prefs);
bool IsOpenWorldMode(const engine::PreferenceStore& prefs);

// An integer key that may not go below 0 ("Gold", "LevelLockStatus", "ModeIs", the shop's keys):
// absent reads as `fallback`; a value stored with another type or below 0 reads as `fallback` with
// one warning line.
int ReadCount(const engine::PreferenceStore& prefs, std::string_view key, int fallback);
int ReadGold(const engine::PreferenceStore& prefs);
int ReadLevelLockStatus(const engine::PreferenceStore& prefs);
// A main-menu roster key holds "True" (case-sensitive). A value of another type reads as locked with
// one warning line.
bool IsRosterUnlocked(const engine::PreferenceStore& prefs, std::string_view key);

}  // namespace play

namespace play {

// Going on to the next rooftop level: "LevelProgression" (default 2) above 10 wraps to 4; otherwise
// it grows by 1 and "LevelLockStatus" grows with it.
struct LevelAdvance {
    int progression = 0;  // the value stored now
    bool grew = false;    // false for the wrap
};
LevelAdvance AdvanceLevelProgression(engine::PreferenceStore& prefs);

// "Gold" += amount (kept within int range); returns the new balance.
int AddToGold(engine::PreferenceStore& prefs, int amount);

}  // namespace play
