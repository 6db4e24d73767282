// The menu's screens as a person uses them: the level grid, the character window and the shop.
#include "journeys/JourneyTest.h"

namespace journey {
namespace {

class MenuJourney : public JourneyTest {};

// A roster entry still to be had shows its price; an owned one says so.
bool ShowsLocked(const ScriptedPlayer& p, std::string_view entry) {
    for (const std::string& t : p.TextsOn(entry))
        if (t == "OWNED") return false;
    return true;
}

TEST_F(MenuJourney, TheLevelGridShowsALockedTileAndTheNextOneAndLoadsALevel) {
    Launch();
    ScriptedPlayer& p = player();
    ASSERT_TRUE(ToMenu());
    ASSERT_TRUE(p.Tap("RooftopButton"));
    ASSERT_TRUE(p.WaitForControl("Level1"));
    EXPECT_TRUE(p.Reads("NEXT")) << p.Screen();
    EXPECT_FALSE(p.Sees("Level2")) << "level 2 is locked on a fresh start; " << p.Screen();
    ASSERT_TRUE(p.Tap("Level1"));
    ASSERT_TRUE(p.WaitForScene("Level1", 30.0));
    ASSERT_TRUE(p.WaitForControl("GameStartButton"));
}

// Gold won on level 1 unlocks a runner in the character window after a confirmation; it stands on
// the stage and runs the next race.
TEST_F(MenuJourney, GoldWonUnlocksARunnerWhoStandsOnTheStageAndRunsTheNextRace) {
    ASSERT_TRUE(LaunchIntoLevelOne());
    ScriptedPlayer& p = player();
    Steer(1.f);
    ASSERT_TRUE(p.WaitForControl("NextButton", 120.0));
    HandsOff();
    ASSERT_TRUE(p.Tap("NextButton"));
    ASSERT_TRUE(p.WaitForScene("Level2", 30.0));
    // Back to the menu through the pause menu.
    ASSERT_TRUE(StartRace());
    p.Play(2.0);
    ASSERT_TRUE(p.Tap("PauseButton"));
    ASSERT_TRUE(p.TapWhenShown("MenuButton"));
    ASSERT_TRUE(p.TapWhenShown("YesButton"));
    ASSERT_TRUE(p.WaitForScene("MainMenu", 30.0));
    ASSERT_TRUE(p.TapWhenShown("CharactersButton"));
    ASSERT_TRUE(p.WaitForControl("Baseball"));
    const int gold = GoldShown();
    ASSERT_GE(gold, 800) << "level 1 pays for the Baseball runner; " << p.Screen();
    ASSERT_TRUE(ShowsLocked(p, "Baseball"));
    p.Play(1.0);
    ASSERT_TRUE(p.Tap("Baseball"));
    ASSERT_TRUE(p.TapWhenShown("UnlockButton"));
    ASSERT_TRUE(p.WaitForText("Unlock Baseball?"));
    ASSERT_TRUE(p.Tap("YesButton"));
    ASSERT_TRUE(p.WaitFor(
        "Baseball owned", [&] { return !ShowsLocked(p, "Baseball"); }, 5.0));
    EXPECT_EQ(GoldShown(), gold - 800) << p.Screen();
    EXPECT_EQ(StageRunner(), "Baseball") << "the new runner stands on the stage";
    ASSERT_TRUE(p.TapWhenShown("BackButton"));
    ASSERT_TRUE(p.TapWhenShown("PlayButton"));
    ASSERT_TRUE(p.WaitForScene("Level2", 30.0));
    ASSERT_TRUE(StartRace());
    EXPECT_EQ(RunnerModel(), "baseball") << "the chosen runner races";
}

// A rewarded video unlocks a runner in the shop, SELECT makes it the runner, the character window
// agrees, and a restart of the game shows the same owned set.
TEST_F(MenuJourney, TheShopUnlocksARunnerForAVideoSelectsItAndARestartKeepsIt) {
    Launch();
    ScriptedPlayer& p = player();
    ASSERT_TRUE(ToMenu());
    ASSERT_TRUE(p.Tap("ShopButton"));
    ASSERT_TRUE(p.TapWhenShown("Baseball Runner"));
    ASSERT_TRUE(p.TapWhenShown("WatchVideoButton"));
    // The video plays to its end; then the shop offers SELECT for the runner it now owns.
    ASSERT_TRUE(p.WaitFor(
        "Baseball owned in the shop", [&] { return p.Sees("SelectButton"); }, 60.0));
    ASSERT_TRUE(p.Tap("SelectButton"));
    ASSERT_TRUE(p.TapWhenShown("BackButton"));
    ASSERT_TRUE(p.TapWhenShown("CharactersButton"));
    ASSERT_TRUE(p.WaitForControl("Baseball"));
    EXPECT_FALSE(ShowsLocked(p, "Baseball")) << "the character window agrees with the shop; " << p.Screen();
    EXPECT_TRUE(ShowsLocked(p, "Amazon"));
    Launch();
    ASSERT_TRUE(ToMenu());
    ASSERT_TRUE(player().TapWhenShown("CharactersButton"));
    ASSERT_TRUE(player().WaitForControl("Baseball"));
    EXPECT_FALSE(ShowsLocked(player(), "Baseball")) << "a restart keeps the owned set; " << player().Screen();
    EXPECT_TRUE(ShowsLocked(player(), "Amazon"));
}

}  // namespace
}  // namespace journey
