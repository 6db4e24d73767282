/*
 * Runs the follow camera in a bare engine, first behind a runner moving at constant speed to
 * measure how far it trails, then with a preset object that writes the camera's offset whenever it
 * is activated.
 */
#include "gameplay/CameraControls.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "gameplay/PlayerScript.h"
#include "gameplay/SetCamOffset.h"

namespace {

using engine::Vec3;

// Stands in for the disabled PlayerScript's movement, so the speed is known exactly: 7 units a
// second along world z.
class ConstantSpeed : public engine::Component {
public:
    Vec3 velocity{0.f, 0.f, 7.f};
    void FixedUpdate() override {
        transform().Translate(velocity * engine::Time::deltaTime(), engine::Space::World);
    }
};

TEST(CameraControlsTest, TheRaceCameraTrailsAConstantSpeedRunnerByAConstantDistance) {
    engine::Engine e;
    engine::GameObject& runnerObject = e.CreateObject("Player");
    auto& runner = runnerObject.AddComponent<gameplay::PlayerScript>();
    runner.SetEnabled(false);  // only its object is followed here
    runnerObject.AddComponent<ConstantSpeed>();
    engine::GameObject& cam = e.CreateObject("Main Camera");
    auto& follow = cam.AddComponent<gameplay::CameraControls>();
    follow.player = &runner;
    follow.offset = {0.f, 3.f, -5.f};
    cam.transform().SetPosition(follow.offset);
    engine::Quat rotation = cam.transform().rotation();

    auto lag = [&] {
        // Where a rigidly attached camera would be, minus where this one is. Positive z means it
        // trails.
        return runnerObject.transform().position() + follow.offset - cam.transform().position();
    };
    // Time for the smoothing to settle. The runner then covers 14 more units, during which the lag
    // may change by at most 0.001.
    e.RunSeconds(3.f);
    Vec3 early = lag();
    e.RunSeconds(2.f);
    Vec3 late = lag();
    EXPECT_NEAR(late.z, early.z, 1e-3f);
    EXPECT_NEAR(late.z, 7.f * 0.2f, 0.1f) << "about speed × smoothing time";
    EXPECT_NEAR(late.x, 0.f, 1e-5f);
    EXPECT_NEAR(late.y, 0.f, 1e-5f);
    EXPECT_EQ(follow.playerPosition, runnerObject.transform().position());
    EXPECT_EQ(cam.transform().rotation(), rotation) << "the rotation is left alone";
}

TEST(CameraControlsTest, TheOffsetPresetAppliesOnEveryActivation) {
    engine::Engine e;
    auto& follow = e.CreateObject("Main Camera").AddComponent<gameplay::CameraControls>();
    engine::GameObject& preset = e.CreateObject("Preset");
    // Inactive while the component is added and given its target, so the first activation already
    // has a camera to write to.
    preset.SetActive(false);
    preset.AddComponent<gameplay::SetCamOffset>().ChangeOffset = &follow;
    follow.offset = {1.f, 2.f, 3.f};
    preset.SetActive(true);
    EXPECT_EQ(follow.offset, Vec3(0.f, 5.5f, -2.f));
    // Overwritten so that the second activation has to write the preset again; a one-time start
    // would leave the nines.
    follow.offset = {9.f, 9.f, 9.f};
    preset.SetActive(false);
    preset.SetActive(true);
    EXPECT_EQ(follow.offset, Vec3(0.f, 5.5f, -2.f));
}

}  // namespace
