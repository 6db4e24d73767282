// The zones across the roofs: a runner switch and a world switch, each for a rewarded video.
#include "journeys/JourneyTest.h"

namespace journey {
namespace {

class ZoneJourney : public JourneyTest {};

// Level 1's zones: a new runner for a video, then ROOFTOPS for a video takes the player on to the
// next rooftop; won there, NEXT leads to level 3, whose zone offers a runner again.
TEST_F(ZoneJourney, ARunnerSwitchAndAWorldSwitchEachForAVideo) {
    ASSERT_TRUE(LaunchIntoLevelOne());
    ScriptedPlayer& p = player();
    const std::string first = RunnerModel();
    Steer(1.f, /*declineZones=*/false);
    auto videoThenRace = [&](const char* what) {
        return p.WaitFor(
            what, [&] { return p.Sees("PauseButton") && !p.Reads("Rewarded ad"); }, 60.0);
    };
    // The runner switch.
    ASSERT_TRUE(p.TapWhenShown("WatchCharacterButton", 30.0));
    ASSERT_TRUE(p.WaitForText("Rewarded ad", 10.0));
    ASSERT_TRUE(videoThenRace("the race on after the runner's video"));
    EXPECT_TRUE(p.WaitForText("NEW LOOK!", 5.0));
    const std::string second = RunnerModel();
    EXPECT_NE(second, first) << "the runner wears the zone's character";
    // The world switch: the next rooftop.
    ASSERT_TRUE(p.TapWhenShown("RooftopButton", 60.0));
    ASSERT_TRUE(p.WaitForText("Rewarded ad", 10.0));
    ASSERT_TRUE(p.WaitForScene("Level2", 60.0));
    // Won, and on to level 3's zone.
    ASSERT_TRUE(StartRace());
    Steer(1.f);
    ASSERT_TRUE(p.WaitForControl("NextButton", 120.0)) << "level 2 won";
    HandsOff();
    ASSERT_TRUE(p.Tap("NextButton"));
    ASSERT_TRUE(p.WaitForScene("Level3", 30.0));
    ASSERT_TRUE(StartRace());
    Steer(1.f, /*declineZones=*/false);
    const std::string before = RunnerModel();
    ASSERT_TRUE(p.TapWhenShown("WatchCharacterButton", 30.0));
    ASSERT_TRUE(videoThenRace("the race on after level 3's runner video"));
    EXPECT_NE(RunnerModel(), before) << "level 3's zone switches the runner";
}

}  // namespace
}  // namespace journey
