// Rooftop races as a person plays them from the menu: a won first level and the next one, a lost
// race retried and left, a fall revived with a video, a pause with the ad break behind RESUME.
#include <fmt/format.h>

#include "gameplay/PlayerScript.h"
#include "journeys/JourneyTest.h"

namespace journey {
namespace {

constexpr double kRaceLimit = 120.0;  // game seconds a race may take before the journey gives up

class RaceJourney : public JourneyTest {
protected:
    // From the splash to level 1's race, a second into it.
    ::testing::AssertionResult IntoLevelOne() {
        if (auto r = ToMenu(); !r) return r;
        if (auto r = player().Tap("PlayButton"); !r) return r;
        if (auto r = player().WaitForScene("Level1"); !r) return r;
        if (auto r = StartRace(); !r) return r;
        player().Play(1.0);
        return ::testing::AssertionSuccess();
    }
    float RunnerX() {
        auto* runner = e().FindObjectOfType<gameplay::PlayerScript>();
        return runner ? runner->transform().position().x : 0.f;
    }
    // Steers off the side of the roof until the level-failed panel shows.
    ::testing::AssertionResult FallOff() {
        HandsOff();
        player().SetHands([this] {
            if (player().Sees("SkipCharacterButton")) player().Tap("SkipCharacterButton");
            player().DragJoystick(1.f);
        });
        auto shown = player().WaitForControl("ReviveButton", 30.0);
        HandsOff();
        return shown;
    }
};

TEST_F(RaceJourney, MenuPlayWinsLevelOneCountsTheGoldAndNextStartsLevelTwo) {
    ASSERT_TRUE(LaunchIntoLevelOne());
    ScriptedPlayer& p = player();
    Steer(1.f);
    ASSERT_TRUE(p.WaitForControl("NextButton", kRaceLimit)) << "a win offers NEXT";
    HandsOff();
    EXPECT_TRUE(p.Reads("1st")) << p.Screen();
    // The reward counts up into the gold on the end window.
    auto reward = [&] {
        std::string text = p.TextOf("RewardText");
        return text.size() > 1 && text[0] == '+' ? std::stoi(text.substr(1)) : 0;
    };
    ASSERT_TRUE(p.WaitFor(
        "a reward on the end window", [&] { return reward() > 0; }, 10.0));
    p.Play(4.0);
    int paid = reward();
    EXPECT_GE(GoldShown(), paid) << "the reward is counted into the gold; " << p.Screen();
    ASSERT_TRUE(p.Tap("NextButton"));
    ASSERT_TRUE(p.WaitForScene("Level2", 30.0));
    ASSERT_TRUE(StartRace());
    Steer();
    double from = RunnerZ();
    p.Play(3.0);
    EXPECT_GT(RunnerZ(), from + 10.0) << "level 2's race runs; " << p.Screen();
}

TEST_F(RaceJourney, ALostRaceIsRetriedThenLeftForTheMenu) {
    ASSERT_TRUE(LaunchIntoLevelOne());
    ScriptedPlayer& p = player();
    Steer();
    p.Play(3.0);
    // Off the roof, and no video: the race is lost.
    ASSERT_TRUE(FallOff());
    EXPECT_FALSE(p.Sees("NextButton")) << "a lost race offers no NEXT; " << p.Screen();
    ASSERT_TRUE(p.Tap("FailedRetryButton"));
    ASSERT_TRUE(p.WaitForControl("GameStartButton", 30.0)) << "RETRY starts level 1 again";
    EXPECT_EQ(e().activeScene().name, "Level1");
    ASSERT_TRUE(StartRace());
    p.Play(2.0);
    p.Press(engine::Key::Back);
    ASSERT_TRUE(p.TapWhenShown("MenuButton"));
    ASSERT_TRUE(p.TapWhenShown("YesButton"));
    ASSERT_TRUE(p.WaitForScene("MainMenu", 30.0));
    EXPECT_TRUE(p.WaitForControl("PlayButton"));
}

TEST_F(RaceJourney, AFallIsRevivedWithAVideoAndTheRaceFinishes) {
    ASSERT_TRUE(LaunchIntoLevelOne());
    ScriptedPlayer& p = player();
    Steer();
    p.Play(6.0);
    ASSERT_TRUE(FallOff());
    ASSERT_TRUE(p.Tap("ReviveButton"));
    // The rewarded video, then the runner back on the roof and the race on.
    Steer();
    ASSERT_TRUE(p.WaitFor(
        "the revived runner running on",
        [&] {
            double z = RunnerZ();
            p.Play(0.5);
            return !p.Sees("ReviveButton") && RunnerZ() > z + 1.0;
        },
        60.0));
    ASSERT_TRUE(p.WaitFor(
        "the end window", [&] { return p.Sees("NextButton") || p.Sees("RetryButton"); }, kRaceLimit));
}

// The steering of a desktop: the held arrow keys move the runner sideways.
TEST_F(RaceJourney, AHeldArrowKeySteersTheRunner) {
    Launch();
    ASSERT_TRUE(IntoLevelOne());
    float from = RunnerX();
    player().Hold(engine::Key::Left);
    player().Play(0.5);
    player().Release(engine::Key::Left);
    EXPECT_LT(RunnerX(), from - 0.5f) << "the held left arrow steers left";
    from = RunnerX();
    player().Hold(engine::Key::Right);
    player().Play(0.5);
    player().Release(engine::Key::Right);
    EXPECT_GT(RunnerX(), from + 0.5f) << "the held right arrow steers right";
}

// The steering of a phone: a finger dragged on the lower left moves the runner sideways.
TEST_F(RaceJourney, AFingerSteersTheRunner) {
    Launch();
    ASSERT_TRUE(IntoLevelOne());
    float from = RunnerX();
    player().SetHands([this] { player().DragJoystick(1.f, ScriptedPlayer::Hand::Finger); });
    player().Play(0.5);
    HandsOff();
    EXPECT_GT(RunnerX(), from + 0.5f) << "a finger dragged right steers right";
}

// RESUME comes back through an ad break; the race stands still under the full-screen ad.
TEST_F(RaceJourney, PauseAndResumeThroughAnAdBreakWhileTheRaceStandsStill) {
    ASSERT_TRUE(LaunchIntoLevelOne());
    ScriptedPlayer& p = player();
    Steer();
    p.Play(4.0);
    HandsOff();
    ASSERT_TRUE(p.Tap("PauseButton"));
    ASSERT_TRUE(p.WaitForControl("ResumeButton"));
    double paused = RunnerZ();
    p.Play(2.0);
    EXPECT_NEAR(RunnerZ(), paused, 0.01) << "the pause menu stops the race";
    // RESUME: the ad break, then the interstitial: the race stands still under the ad until its X.
    p.SetClosesAds(false);
    ASSERT_TRUE(p.Tap("ResumeButton"));
    ASSERT_TRUE(p.WaitForText("Interstitial ad", 10.0));
    double underAd = RunnerZ();
    ASSERT_TRUE(p.WaitForControl(ScriptedPlayer::kAdClose, 30.0));
    EXPECT_NEAR(RunnerZ(), underAd, 0.01) << "the race ran under the interstitial";
    ASSERT_TRUE(p.Tap(ScriptedPlayer::kAdClose));
    p.SetClosesAds(true);
    // The race runs on from where it stood (the zone just ahead is declined on the way).
    Steer();
    ASSERT_TRUE(p.WaitFor(
        "the race on after the ad", [&] { return RunnerZ() > underAd + 5.0; }, 20.0));
}

}  // namespace
}  // namespace journey
