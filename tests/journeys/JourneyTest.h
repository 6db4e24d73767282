#pragma once
// The game as `parkour --headless` starts it (the same scenes, the ads package on the SDK
// stand-ins with their shipped profile, a preference store on disk), with a scripted player at the
// screen. Each journey ends with one line: "journey NAME: ok in S s of game time", or what it waited
// for and what was on screen instead. The lines go to stdout and, when PARKOUR_JOURNEY_LOG names a
// file, are added to it (by default journeys.log in the build folder, which scripts/test prints).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "support/ScriptedPlayer.h"

namespace journey {

struct Start {
    bool offline = false;
    std::string remoteConfig;  // JSON text of the remote record ("" leaves the shipped defaults)
    bool networkKey = false;   // the desktop's F9 key that cuts and restores the simulated network
};

class JourneyTest : public ::testing::Test {
protected:
    JourneyTest();
    ~JourneyTest() override;
    void TearDown() override;

    // Starts the game at the splash (or, a second time, restarts it on the same store: the app
    // closed and opened again).
    void Launch(const Start& start = {});
    void Quit();
    // Game seconds played by every launch of this journey so far.
    double gameSeconds() const;

    // --- What a person does often ---
    // From the splash to the menu: the policy accepted when it is asked for.
    ::testing::AssertionResult ToMenu();
    // From a level's start screen into the race: the tap that wakes it, then START.
    ::testing::AssertionResult StartRace();
    // The way most journeys begin: the game started, the menu, PLAY, level 1's race under way.
    ::testing::AssertionResult LaunchIntoLevelOne();
    // The player's thumb during the race: steers toward the roof ahead with this skill (0.5 runs the
    // centre line, 1 takes the speed strips too; 0 hardly steers) and taps the zipline button when it
    // shows; the zones' offers are declined unless `declineZones` is false (the journey answers
    // them). Lifted with HandsOff.
    void Steer(float skill = 0.5f, bool declineZones = true);
    void HandsOff();
    // The player's runner stands where it stood a moment ago (a race stopped).
    double RunnerZ();
    // The gold the screen shows (the HUD's or the menu's counter), -1 when none is shown.
    int GoldShown();
    // The character the player's runner wears in the race, and the one on the menu's turning stage
    // (the models' names).
    std::string RunnerModel();
    std::string StageRunner();

    engine::Engine& e() { return *engine_; }
    ScriptedPlayer& player() { return *player_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    std::optional<engine::LogCapture> log;

private:
    std::filesystem::path dataDir_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<ScriptedPlayer> player_;
    double earlierSeconds_ = 0;
};

}  // namespace journey
