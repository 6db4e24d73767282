/*
 * Runs the arena scene with automatic and manual steering and measures the runner from outside. A
 * watcher component, added once the scene is loaded, samples the runner in its fixed, normal and
 * late updates and keeps the results for the climb test to read afterwards. The other two tests
 * tick frame by frame and keep extremes, such as the furthest z or the leftmost x, to judge the
 * whole run. Steering goes through the joysticks of the UIManager singleton, so it can be set only
 * after the load.
 */
#include <gtest/gtest.h>

#include <vector>

#include "content/ArenaRun.h"
#include "content/ArenaScene.h"
#include "content/SceneCatalog.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/present/Animator.h"
#include "gameplay/FloatingJoystickAuto.h"
#include "gameplay/FloatingJoystickManual.h"
#include "gameplay/PlayerScript.h"
#include "gameplay/RunnerAnimation.h"
#include "play/UIManager.h"

namespace {

using engine::Vec3;

// Watches the runner: its height after each of its physics steps while the top ray hits, and
// the move the climb's last step makes (between this frame's updates and its late updates, only
// routines run).
class ClimbWatch : public engine::Component {
public:
    gameplay::PlayerScript* runner = nullptr;
    std::vector<float> climbHeights;  // root height after each step with the top ray hitting
    Vec3 updatePosition{0.f};
    bool climbWasOn = false;
    struct End {
        Vec3 move{0.f};
        bool obstacleJump = false;
        bool gatesRestored = false;
    };
    std::vector<End> ends;

    void FixedUpdate() override {
        if (runner->onFrontWallSecondary) climbHeights.push_back(runner->transform().position().y);
    }
    void Update() override {
        updatePosition = runner->transform().position();
        // A runner that cannot climb at this point is taken to be in a climb already.
        climbWasOn = !runner->CanClimb();
    }
    void LateUpdate() override {
        // Passes only in the frame where the climb ended between Update and LateUpdate, so a
        // finished climb adds one entry and a running one adds none.
        if (!climbWasOn || !runner->CanClimb()) return;
        End end;
        end.move = runner->transform().position() - updatePosition;
        end.obstacleJump = !runner->CanJump() && runner->playerRigidbody->velocity().y > 0.f;
        // The exact float comparison holds only when the strafe speed is set back to the default
        // value itself, not to something near it.
        end.gatesRestored = runner->canMoveForward && runner->playerRigidbody->useGravity() &&
                            runner->strafeSpeed == runner->defaultStrafeSpeed &&
                            !runner->playerAnimator->GetBool(gameplay::runner_animation::FrontWall);
        ends.push_back(end);
    }
};

struct Arena {
    engine::Engine e;
    gameplay::PlayerScript* runner = nullptr;
    ClimbWatch* watch = nullptr;

    // The watcher is made after the load because the runner it points to exists only then.
    explicit Arena(bool manual) {
        content::RegisterScenes(e, {.arenaManual = manual});
        e.LoadSceneImmediate("arena");
        runner = e.FindObjectOfType<gameplay::PlayerScript>();
        watch = &e.CreateObject("ClimbWatch").AddComponent<ClimbWatch>();
        watch->runner = runner;
    }
};

TEST(ArenaTest, TheRunnerClimbsTheWallAtItsClimbSpeedAndEndsWithAHopOverTheEdge) {
    for (bool manual : {false, true}) {
        Arena a(manual);
        if (manual) play::UIManager::Instance->ManualJoystick->input = {0.f, 1.f};  // walk straight ahead
        // Stops at the first recorded climb end, or after 720 frames if there is none.
        for (int frame = 0; frame < 60 * 12 && a.watch->ends.empty(); ++frame) a.e.Tick();
        // Gives the hop time to land before the ground and height checks at the end.
        a.e.RunSeconds(0.8f);
        const ClimbWatch& w = *a.watch;
        // Without enough samples the loop below would check little or nothing and still pass.
        ASSERT_GT(w.climbHeights.size(), 10u) << "manual " << manual;
        // Starts at 2, so the change between the first two samples is left out. Each later step
        // must rise by the climb speed times the 0.02 s step: a speed of 5 would give 0.1.
        for (size_t i = 2; i < w.climbHeights.size(); ++i)
            EXPECT_NEAR(w.climbHeights[i] - w.climbHeights[i - 1], a.runner->upMoveSpeed * 0.02f, 1e-3f)
                << "manual " << manual << ", step " << i;
        ASSERT_EQ(w.ends.size(), 1u) << "manual " << manual;
        // Manual steering also shifts the runner half a unit towards negative x; both modes lift
        // it by half a unit.
        Vec3 expected = manual ? Vec3(-0.5f, 0.5f, 0.f) : Vec3(0.f, 0.5f, 0.f);
        EXPECT_NEAR(w.ends[0].move.x, expected.x, 1e-4f) << "manual " << manual;
        EXPECT_NEAR(w.ends[0].move.y, expected.y, 1e-4f) << "manual " << manual;
        EXPECT_NEAR(w.ends[0].move.z, expected.z, 1e-4f) << "manual " << manual;
        EXPECT_TRUE(w.ends[0].obstacleJump) << "manual " << manual;
        EXPECT_TRUE(w.ends[0].gatesRestored) << "manual " << manual;
        // Over the top: the runner stands on the ledge.
        EXPECT_TRUE(a.runner->grounded) << "manual " << manual;
        EXPECT_NEAR(a.runner->transform().position().y, content::arena::kWallHeight + 0.9f, 0.05f)
            << "manual " << manual;
    }
}

TEST(ArenaTest, AnAutoRunClearsTheWallAndTheGapWithoutFallingOff) {
    Arena a(false);
    auto* run = a.e.FindObjectOfType<content::ArenaRun>();
    float furthest = 0.f;
    bool onLandingRoof = false;
    for (int frame = 0; frame < 60 * 11; ++frame) {
        a.e.Tick();
        Vec3 p = a.runner->transform().position();
        furthest = std::max(furthest, p.z);
        // All three conditions must hold in the same frame, so flying over the landing roof does
        // not count as standing on it.
        onLandingRoof |= a.runner->grounded && p.z > content::arena::kLedgeEndZ + content::arena::kGap &&
                         p.y > content::arena::kWallHeight + content::arena::kLandingStep;
    }
    EXPECT_TRUE(onLandingRoof);
    EXPECT_GT(furthest, 60.f);
    // Rules out a run that reached the roof only on a second try.
    EXPECT_EQ(run->restarts(), 0);
}

TEST(ArenaTest, StrafingIntoACorridorWallRunsAlongItWithoutSinkingIn) {
    Arena a(false);
    auto& stick = *play::UIManager::Instance->AutoJoyStick;
    bool sawWall = false;
    float leftmost = 0.f;
    for (int frame = 0; frame < 60 * 4; ++frame) {
        float z = a.runner->transform().position().z;
        // Steers left only inside the corridor and lets go two units before its end.
        stick.input = {
            z > content::arena::kCorridorFrom && z < content::arena::kCorridorTo - 2.f ? -1.f : 0.f, 0.f};
        a.e.Tick();
        sawWall |= a.runner->onLeftWall;
        if (a.runner->onLeftWall) {
            EXPECT_EQ(a.runner->ForceDirection(), Vec3(0.2f, 1.f, 0.f));
        }
        leftmost = std::min(leftmost, a.runner->transform().position().x);
    }
    EXPECT_TRUE(sawWall);
    // The runner's centre should come to rest 0.3 from the wall plane, give or take 0.06. With a
    // half width of 3 that is -2.7, so the leftmost x must lie between -2.76 and -2.64.
    EXPECT_GT(leftmost, -content::arena::kCorridorHalfWidth + 0.3f - 0.06f)
        << "the capsule stays out of the wall";
    EXPECT_LT(leftmost, -content::arena::kCorridorHalfWidth + 0.3f + 0.06f) << "it reached the wall";
}

}  // namespace
