/*
 * Assembles the test course, the runner and what a run needs around them. BuildArena lays the
 * course first, then makes the runner, the game manager, the canvas with its joysticks, the light
 * and a camera, and last the ArenaRun component that starts and restarts the run. The manual flag
 * goes to the runner, the joysticks and ArenaRun and also picks the camera script, so these have
 * to agree on the mode.
 */
#include "content/ArenaScene.h"

#include "content/ArenaRun.h"
#include "content/CourseBuilder.h"
#include "content/JoystickRig.h"
#include "content/RunnerRig.h"
#include "engine/present/Canvas.h"
#include "engine/present/EventSystem.h"
#include "engine/present/Light.h"
#include "engine/render/Camera.h"
#include "gameplay/CameraControls.h"
#include "gameplay/CameraRotate.h"
#include "gameplay/FloatingJoystickAuto.h"
#include "gameplay/FloatingJoystickManual.h"
#include "gameplay/PlayerScript.h"
#include "menus/ChangeAnimator.h"
#include "play/GameManager.h"
#include "play/UIManager.h"

namespace content {

using engine::Vec3;
namespace math = engine::math;

namespace {

void BuildCourse(engine::Engine& e) {
    engine::GameObject& course = e.CreateObject("Course");
    CourseBuilder b(e, &course.transform());
    using namespace arena;
    // The start roof reaches from z = -5 to 30, so the runner has 5 units behind it, and the
    // corridor from 8 to 18 lies within this roof.
    b.Platform("StartRoof", kStartZ - 5.f, kWallZ, 0.f);
    b.SideWall("LeftWall", -kCorridorHalfWidth, kCorridorFrom, kCorridorTo, 0.f, 3.f);
    b.SideWall("RightWall", kCorridorHalfWidth, kCorridorFrom, kCorridorTo, 0.f, 3.f);
    // The wall ahead and its ledge are one block: its front face is climbed, its top run on.
    b.Platform("WallAndLedge", kWallZ, kLedgeEndZ, kWallHeight, 8.f, 0.f, kWallHeight + 1.f);
    // The landing roof begins at z = 45 + 1.5 = 46.5 with its top at 5 + 0.4 = 5.4, so the runner
    // has to clear the gap and gain height.
    b.Platform("LandingRoof", kLedgeEndZ + kGap, kLandingEndZ, kWallHeight + kLandingStep, 8.f, 0.f,
               kWallHeight + kLandingStep + 1.f);
}

}  // namespace

void BuildArena(engine::Engine& e, bool manual) {
    BuildCourse(e);

    Vec3 feet{0.f, 0.f, arena::kStartZ};
    gameplay::PlayerScript& runner = BuildPlayerRunner(e, feet, {.testManual = manual});

    engine::GameObject& game = e.CreateObject("GameManager");
    auto& gameManager = game.AddComponent<play::GameManager>();
    // The script is fetched from the runner's body, so the runner must be built before this.
    gameManager.changeAnimatorScript = runner.playerBody->GetComponent<menus::ChangeAnimator>();

    e.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    engine::GameObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& ui = canvas.AddComponent<play::UIManager>();
    Joysticks sticks = BuildJoysticks(e, canvas, manual);
    ui.AutoJoyStick = sticks.autoStick;
    ui.ManualJoystick = sticks.manualStick;

    engine::GameObject& sun = e.CreateObject("Sun");
    sun.AddComponent<engine::Light>().intensity = 1.05f;
    sun.transform().SetEulerAngles({48.f, 35.f, 0.f});

    engine::GameObject& cam = e.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.AddComponent<engine::Camera>();
    if (manual) {
        cam.transform().SetPositionAndRotation(runner.transform().position() + Vec3(0.f, 2.f, -5.f),
                                               math::Euler(15.f, 0.f, 0.f));
        auto& orbit = cam.AddComponent<gameplay::CameraRotate>();
        orbit.targetObject = &runner.gameObject();
        orbit.targetOffset = {0.f, -1.f, 0.f};  // looks a little above the runner's centre
        runner.ManualCameraTransform = &cam;
    } else {
        auto& follow = cam.AddComponent<gameplay::CameraControls>();
        follow.offset = {0.f, 3.5f, -6.f};
        follow.player = &runner;
        // The camera starts at the same offset from the runner that the follow script is given.
        cam.transform().SetPositionAndRotation(runner.transform().position() + follow.offset,
                                               math::Euler(18.f, 0.f, 0.f));
    }

    auto& run = e.CreateObject("ArenaRun").AddComponent<ArenaRun>();
    run.runner = &runner;
    // This is the root's position, not the feet, since ArenaRun writes the value back to the root
    // on a restart.
    run.start = runner.transform().position();
    run.manual = manual;
}

}  // namespace content
