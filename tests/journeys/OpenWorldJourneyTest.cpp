// The open worlds as a person plays them: from the menu's OPEN WORLD, START, walking with the
// joystick, an invitation, a lost and a won challenge, the panels closed, back to the menu; and the
// gate back to the roofs with that race run.
#include <fmt/format.h>

#include "gameplay/PlayerScript.h"
#include "journeys/JourneyTest.h"
#include "play/CheckPointTrigger.h"

namespace journey {
namespace {

class OpenWorldJourney : public JourneyTest, public ::testing::WithParamInterface<const char*> {
protected:
    engine::Vec3 RunnerAt() {
        auto* runner = e().FindObjectOfType<gameplay::PlayerScript>();
        return runner ? runner->transform().position() : engine::Vec3(0.f);
    }
    // The thumb walks the runner toward a point on the ground, in the camera's frame as a person
    // pushes the stick toward what they see.
    void WalkTo(std::function<std::optional<engine::Vec3>()> target) {
        player().SetHands([this, target] {
            auto* runner = e().FindObjectOfType<gameplay::PlayerScript>();
            std::optional<engine::Vec3> at = target();
            if (!runner || !at) {
                player().LiftJoystick();
                return;
            }
            engine::Vec3 to = *at - runner->transform().position();
            to.y = 0.f;
            engine::Vec3 forward = engine::math::kForward, right = engine::math::kRight;
            if (runner->ManualCameraTransform) {
                forward = runner->ManualCameraTransform->transform().forward();
                right = runner->ManualCameraTransform->transform().right();
            }
            forward.y = right.y = 0.f;
            if (engine::math::Magnitude(to) < 0.5f) return player().LiftJoystick();
            engine::Vec3 dir = engine::math::Normalize(to);
            player().DragJoystick(engine::Vec2{glm::dot(dir, engine::math::Normalize(right)),
                                               glm::dot(dir, engine::math::Normalize(forward))});
        });
    }
    // The start screen's tap (and its START, where the world has one).
    ::testing::AssertionResult StartWorld() {
        if (auto r = player().TapWhenShown("GameStartButton", 10.0); !r) return r;
        player().Play(1.0);
        if (player().Sees("StartBtn")) return player().Tap("StartBtn");
        return ::testing::AssertionSuccess();
    }
    std::optional<engine::Vec3> NextCheckpoint() {
        // The chain shows one checkpoint at a time: the one a person sees.
        auto* next = e().FindObjectOfType<play::CheckPointTrigger>();
        if (!next) return std::nullopt;
        return next->transform().position();
    }
};

TEST_P(OpenWorldJourney, StartWalkAChallengeLostAndWonBackToTheMenuAndTheGateToTheRoofs) {
    const std::string world = GetParam();
    Launch();
    ScriptedPlayer& p = player();
    ASSERT_TRUE(ToMenu());
    ASSERT_TRUE(p.Tap("OpenWorldButton"));
    ASSERT_TRUE(p.TapWhenShown(world == "bricks" ? "BricksButton" : "IndustrialButton"));
    ASSERT_TRUE(p.WaitForScene(world, 30.0));
    ASSERT_TRUE(StartWorld()) << "a world opens on its start screen";
    // Walking: the stick pushed up moves the runner.
    engine::Vec3 from = RunnerAt();
    p.SetHands([&] { p.DragJoystick(engine::Vec2{0.f, 1.f}); });
    p.Play(2.0);
    HandsOff();
    EXPECT_GT(engine::math::Magnitude(RunnerAt() - from), 3.f) << "the joystick walks the runner";
    // An invitation; standing still until the countdown runs out loses it, and ROAM closes the panel.
    ASSERT_TRUE(p.TapWhenShown("PlayChallengeButton", 40.0));
    ASSERT_TRUE(p.WaitForText("Progress : 0 /"));
    ASSERT_TRUE(p.WaitForText("TIME IS UP", 200.0));
    ASSERT_TRUE(p.TapWhenShown("LostRoamButton"));
    ASSERT_TRUE(p.WaitFor(
        "the failure panel closed", [&] { return !p.Reads("TIME IS UP"); }, 20.0));
    // The next invitation, won by walking the chain; ROAM closes the win panel.
    ASSERT_TRUE(p.TapWhenShown("PlayChallengeButton", 60.0));
    WalkTo([this] { return NextCheckpoint(); });
    ASSERT_TRUE(p.WaitForText("LEVEL COMPLETE", 200.0));
    HandsOff();
    ASSERT_TRUE(p.TapWhenShown("WonRoamButton"));
    ASSERT_TRUE(p.WaitFor(
        "the win panel closed", [&] { return !p.Reads("LEVEL COMPLETE"); }, 20.0));
    // Back to the menu.
    ASSERT_TRUE(p.TapWhenShown("PauseButton"));
    ASSERT_TRUE(p.TapWhenShown("MenuButton"));
    ASSERT_TRUE(p.TapWhenShown("YesButton"));
    ASSERT_TRUE(p.WaitForScene("MainMenu", 30.0));
    // Again into the world, and through the gate at the south end back to the roofs.
    ASSERT_TRUE(p.TapWhenShown("OpenWorldButton"));
    ASSERT_TRUE(p.TapWhenShown(world == "bricks" ? "BricksButton" : "IndustrialButton"));
    ASSERT_TRUE(p.WaitForScene(world, 30.0));
    ASSERT_TRUE(StartWorld());
    engine::Vec3 gate = RunnerAt() + engine::Vec3(0.f, 0.f, -8.f);
    WalkTo([gate] { return std::optional<engine::Vec3>(gate); });
    ASSERT_TRUE(p.WaitFor(
        "a rooftop level", [&] { return e().activeScene().name.rfind("Level", 0) == 0; }, 60.0));
    HandsOff();
    ASSERT_TRUE(StartRace());
    Steer();
    double z = RunnerZ();
    p.Play(3.0);
    EXPECT_GT(RunnerZ(), z + 10.0) << "the race through the gate runs";
}

INSTANTIATE_TEST_SUITE_P(EachWorld, OpenWorldJourney, ::testing::Values("bricks", "industrial"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
}  // namespace journey
