/*
 * Checks how saved progress is read, repaired and advanced through a preference store: the chosen
 * character, the level scene, the game mode and the gold. Reads replace values outside their range
 * with a default, and updates write the new value back to the same store. The cases use fresh
 * stores, except where one step builds on the value left by the one before.
 */
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "play/ProgressKeys.h"

namespace {

TEST(ProgressKeysTest, OutOfRangeValuesReadAsTheDefaultWithOneWarning) {
    struct Case {
        const char* what;
        int stored;
        bool store;
        int character;
    } cases[] = {{"absent", 0, false, 0},
                 {"in range", 16, true, 16},
                 {"negative", -1, true, 11},
                 {"beyond the list", 17, true, 11}};
    for (const Case& c : cases) {
        engine::PreferenceStore prefs("");
        if (c.store) prefs.SetInt(play::keys::ChoosenCharacter, c.stored);
        engine::LogCapture log;
        EXPECT_EQ(play::ReadChosenCharacter(prefs), c.character) << c.what;
        // A warning is due only when a stored value was replaced: 16 is kept and gives none, -1
        // becomes 11 and gives one, and an absent key gives none.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.character == c.stored || !c.store ? 0u : 1u)
            << c.what;
    }
    // Scenes 2 to 11 are valid; 1, 12 and -5 lie outside and read as 2.
    struct LevelCase {
        int stored;
        int scene;
    } levels[] = {{2, 2}, {11, 11}, {1, 2}, {12, 2}, {-5, 2}};
    for (const LevelCase& c : levels) {
        engine::PreferenceStore prefs("");
        prefs.SetInt(play::keys::LevelProgression, c.stored);
        EXPECT_EQ(play::ReadLevelProgression(prefs), c.scene) << c.stored;
    }
    engine::PreferenceStore empty("");
    EXPECT_EQ(play::ReadLevelProgression(empty), 2);
}

TEST(ProgressKeysTest, AbsentModeRunsAsARooftopRace) {
    engine::PreferenceStore prefs("");
    EXPECT_FALSE(play::IsOpenWorldMode(prefs));
    prefs.SetInt(play::keys::ModeIs, play::modes::OpenWorld);
    EXPECT_TRUE(play::IsOpenWorldMode(prefs));
    EXPECT_EQ(play::scenes::LevelScene(10), 11);
}

}  // namespace

namespace play {
namespace {

TEST(ProgressKeysTest, GoingOnToTheNextLevelWrapsAboveTenAndRaisesTheLockOnlyWhenItGrows) {
    struct Case {
        std::optional<int> stored;
        int progression, lock;
    };
    // From 10 the progression grows to 11 and lifts the lock from 3 to 4. From 11 it wraps to 4
    // and the lock stays 3. An absent value reads as 2, so the next is 3.
    for (Case c : {Case{11, 4, 3}, Case{10, 11, 4}, Case{5, 6, 4}, Case{std::nullopt, 3, 4}}) {
        engine::Engine e;
        if (c.stored) e.prefs().SetInt(keys::LevelProgression, *c.stored);
        e.prefs().SetInt(keys::LevelLockStatus, 3);
        LevelAdvance step = AdvanceLevelProgression(e.prefs());
        EXPECT_EQ(step.progression, c.progression);
        EXPECT_EQ(step.grew, c.lock == 4);
        EXPECT_EQ(e.prefs().GetInt(keys::LevelProgression), c.progression);
        EXPECT_EQ(e.prefs().GetInt(keys::LevelLockStatus), c.lock);
    }
}

TEST(ProgressKeysTest, GoldStaysWithinRange) {
    engine::Engine e;
    EXPECT_EQ(AddToGold(e.prefs(), 100), 100);
    // Five below the maximum, a reward of 100 would overflow an int, so the sum has to stop at the
    // maximum.
    e.prefs().SetInt(keys::Gold, std::numeric_limits<int>::max() - 5);
    EXPECT_EQ(AddToGold(e.prefs(), 100), std::numeric_limits<int>::max());
    // A negative stored balance (a damaged or edited store) counts as 0: the reward is paid whole.
    e.prefs().SetInt(keys::Gold, -5000);
    EXPECT_EQ(AddToGold(e.prefs(), 100), 100);
    EXPECT_EQ(ReadGold(e.prefs()), 100);
}

}  // namespace
}  // namespace play
