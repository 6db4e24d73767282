#include "gameplay/PlayerScript.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "RunnerWorld.h"

namespace {

using engine::Vec3;
using gameplay::PlayerScript;
using gameplay::testing::RunnerOptions;
using gameplay::testing::RunnerWorld;
namespace anim = gameplay::runner_animation;

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST(PlayerScriptTest, WallRulesLetARunnerPushOnlyAwayFromItsWall) {
    struct Case {
        const char* what;
        float x, y;
        bool left, right, canMove;
        float mX, mY;
    } cases[] = {
        {"right wall blocks right", 0.7f, 0.3f, false, true, true, 0.f, 0.3f},
        {"right wall allows left", -0.7f, 0.3f, false, true, true, -0.7f, 0.3f},
        {"left wall blocks left", -0.7f, 0.3f, true, false, true, 0.f, 0.3f},
        {"left wall allows right", 0.7f, 0.3f, true, false, true, 0.7f, 0.3f},
        {"both walls: the right one rules", 0.7f, 0.f, true, true, true, 0.f, 0.f},
        {"held, no wall", 0.7f, 0.3f, false, false, false, 0.f, 0.f},
        {"held, on a wall: the wall rule still applies", -0.7f, 0.3f, false, true, false, -0.7f, 0.3f},
        {"free", 0.7f, 0.3f, false, false, true, 0.7f, 0.3f},
    };
    for (const Case& c : cases) {
        PlayerScript::Axes a = PlayerScript::ApplyWallRules(c.x, c.y, c.left, c.right, c.canMove);
        EXPECT_EQ(a.mX, c.mX) << c.what;
        EXPECT_EQ(a.mY, c.mY) << c.what;
    }
}

TEST(PlayerScriptTest, AHeldRunnerTakesNoInputButGravityAndTheAirRuleStillAct) {
    RunnerWorld w({.floor = false});
    w.Init();
    ASSERT_TRUE(w.runner->autoMoveMode());
    w.runner->canMove = false;
    w.ui->AutoJoyStick->input = {1.f, 1.f};
    w.body->SetVelocity({2.f, 0.f, 3.f});
    Vec3 before = w.position();
    float airBefore = w.runner->onAirTime;
    Vec3 seenPosition, seenVelocity;
    w.probe->onFixedUpdate = [&] {
        seenPosition = w.position();
        seenVelocity = w.body->velocity();
    };
    w.Step();
    ExpectNear(seenPosition, before, 1e-6f, "no auto-run, no strafe");
    ExpectNear(seenVelocity, {0.f, 0.f, 3.f}, 1e-6f, "sideways velocity removed in the air");
    EXPECT_NEAR(w.runner->onAirTime, airBefore + 0.02f, 1e-6f);
    EXPECT_NEAR(w.body->velocity().y, -9.81f * 0.02f, 1e-3f) << "gravity";
}

TEST(PlayerScriptTest, AHeldRunnerFacingAWallIsStillLiftedAlongIt) {
    RunnerWorld w({.floor = false});
    w.Box({0.f, -5.f, 0.32f + 0.5f}, {4.f, 11.f, 1.f});  // face at z = 0.32, top at y = 0.5
    w.Init();
    w.runner->canMove = false;
    ASSERT_TRUE(w.runner->onFrontWall);
    ASSERT_FALSE(w.runner->onFrontWallSecondary);
    Vec3 before = w.position();
    Vec3 seen;
    w.probe->onFixedUpdate = [&] { seen = w.position(); };
    w.Step();
    ExpectNear(seen, before + Vec3(0.f, 4.f * 0.02f, 0.f), 1e-5f, "MoveUp at upMoveSpeed");
    EXPECT_NEAR(w.body->velocity().y, -9.81f * 0.02f, 1e-3f) << "velocity zeroed, then gravity";
}

TEST(PlayerScriptTest, BesideAWallInTheAirTheRunnerWallRuns) {
    struct Pure {
        Vec3 forward, velocity, expected;
    } pure[] = {{{0, 0, 1}, {0, -5, 3}, {0, -1, 1.5f}},
                {{0, 0, 1}, {0, 40, 3}, {0, 30, 1.5f}},
                {{0.6f, 0, 0.8f}, {2, 0.5f, 0}, {0.6f, 0.5f, 1.2f}}};
    for (const Pure& c : pure)
        ExpectNear(PlayerScript::WallRunVelocity(c.forward, c.velocity), c.expected, 1e-6f, "pure");

    for (Vec3 v : {Vec3(0, -5, 3), Vec3(0, 40, 3)}) {
        RunnerWorld w({.floor = false});
        w.Box({-0.33f - 0.5f, 0.f, 0.f}, {1.f, 40.f, 40.f});  // left wall face at x = -0.33
        w.Init();
        w.runner->canMove = false;
        w.body->SetVelocity(v);
        Vec3 seen;
        w.probe->onFixedUpdate = [&] { seen = w.body->velocity(); };
        w.Step();
        EXPECT_TRUE(w.runner->onLeftWall);
        ExpectNear(seen, {0.f, v.y < 0 ? -1.f : 30.f, 1.5f}, 1e-5f, "wall run");
        EXPECT_EQ(w.animator->GetBool(anim::LeftWall), true);
        EXPECT_EQ(w.runner->onAirTime, 0.f);
    }
}

TEST(PlayerScriptTest, TheLastHitOfAStepSetsTheJumpDirection) {
    struct Case {
        const char* what;
        bool left, right;
        Vec3 expected;
    } cases[] = {{"ground only", false, false, {0, 1, 0}},
                 {"ground and left wall", true, false, {0.2f, 1, 0}},
                 {"ground and right wall", false, true, {-0.2f, 1, 0}},
                 {"both walls", true, true, {-0.2f, 1, 0}}};
    for (const Case& c : cases) {
        RunnerWorld w;
        if (c.left) w.Box({-0.33f - 0.5f, 1.f, 0.f}, {1.f, 2.f, 40.f});
        if (c.right) w.Box({0.33f + 0.5f, 1.f, 0.f}, {1.f, 2.f, 40.f});
        w.Init();
        w.runner->canMove = false;
        w.Step();
        EXPECT_TRUE(w.runner->grounded) << c.what;
        ExpectNear(w.runner->ForceDirection(), c.expected, 1e-6f, c.what);
    }
}

TEST(PlayerScriptTest, TheStoredModeOrTheTestSwitchChoosesTheControlMode) {
    struct Case {
        const char* what;
        bool stored, testManual;
        bool autoMove;
        float lookAhead;
    } cases[] = {{"absent mode", false, false, true, 2.f},
                 {"open world stored", true, false, false, 1.f},
                 {"test switch", false, true, false, 1.f}};
    for (const Case& c : cases) {
        RunnerWorld w({.testManual = c.testManual, .storedOpenWorld = c.stored});
        EXPECT_FALSE(w.runner->autoMoveMode()) << "manual until InitGame";
        w.Init();
        EXPECT_EQ(w.runner->autoMoveMode(), c.autoMove) << c.what;
        EXPECT_EQ(w.runner->LookAheadDistance(), c.lookAhead) << c.what;
        if (c.autoMove) {
            EXPECT_EQ(w.animator->GetFloat(anim::RunVal), 1.f) << c.what;
        }
        EXPECT_EQ(w.runner->defaultJumpStrength, 8.f);
        EXPECT_EQ(w.runner->playerRigidbody.get(), w.body);
    }
}

TEST(PlayerScriptTest, ManualSpeedFollowsTheStickAndAStillStickFreezesRotation) {
    struct Case {
        float deflection, speed;
        bool canRun;
    } cases[] = {{0.f, 2.f, false},  {0.2f, 3.2f, true}, {0.25f, 1.5f, true},
                 {0.3f, 1.8f, true}, {0.5f, 3.f, true},  {1.f, 6.f, true}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(PlayerScript::ManualForwardSpeed(c.deflection), c.speed) << c.deflection;
        RunnerWorld w({.testManual = true});
        w.Init();
        w.ui->ManualJoystick->input = {0.f, c.deflection};
        w.body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);  // as a pause leaves it
        w.Step();
        EXPECT_FLOAT_EQ(w.runner->forwardMoveSpeed, c.speed) << c.deflection;
        EXPECT_FLOAT_EQ(w.animator->GetFloat(anim::RunVal), c.deflection) << c.deflection;
        EXPECT_EQ(w.animator->GetBool(anim::CanRun), c.canRun) << c.deflection;
        // A pushed stick frees the yaw only; a still one freezes the rotations and frees the positions.
        using engine::RigidbodyConstraints;
        EXPECT_EQ(w.body->constraints(),
                  c.canRun ? RigidbodyConstraints::FreezeAll & ~RigidbodyConstraints::FreezeRotationY
                           : RigidbodyConstraints::FreezeRotation)
            << c.deflection;
    }
}

TEST(PlayerScriptTest, ManualMovementWalksRelativeToTheCameraAndTurnsTheBody) {
    RunnerWorld w({.testManual = true});
    engine::GameObject& cam = w.e.CreateObject("Camera");
    cam.transform().SetRotation(engine::math::Euler(30.f, 90.f, 0.f));  // looking down toward +X
    w.runner->ManualCameraTransform = &cam;
    w.Init();
    w.ui->ManualJoystick->input = {0.f, 1.f};  // "forward" for the camera is +X on the ground
    Vec3 start = w.position();
    w.e.RunSeconds(1.f);
    Vec3 moved = w.position() - start;
    EXPECT_GT(moved.x, 4.f);
    EXPECT_NEAR(moved.z, 0.f, 0.05f);
    EXPECT_NEAR(w.runner->transform().eulerAngles().y, 90.f, 1.f) << "turned toward the heading";
}

TEST(PlayerScriptTest, ResetRestoresSpeedsAndClearsTheBoostEffects) {
    RunnerWorld w;
    w.Init();
    w.runner->forwardMoveSpeed = 20.f;
    w.runner->strafeSpeed = 9.f;
    w.runner->jumpStrength = 18.f;
    w.runner->upMoveSpeed = 11.f;
    w.runner->obstaclesJumpStrength = 12.f;
    w.animator->speed = 2.f;
    w.runner->speedEffect->Play();
    w.e.RunFrames(5);
    w.runner->ResetMovementValues();
    EXPECT_EQ(w.runner->forwardMoveSpeed, 7.f);
    EXPECT_EQ(w.runner->strafeSpeed, 5.f);
    EXPECT_EQ(w.runner->jumpStrength, 8.f);
    EXPECT_EQ(w.runner->upMoveSpeed, 11.f) << "not touched";
    EXPECT_EQ(w.runner->obstaclesJumpStrength, 12.f) << "not touched";
    EXPECT_EQ(w.animator->speed, 1.2f);
    EXPECT_TRUE(w.runner->speedEffect->isStopped());
    EXPECT_EQ(w.runner->speedEffect->particleCount(), 0);
    EXPECT_EQ(w.runner->speedEffect->main.maxParticles, 0);
    EXPECT_FALSE(w.runner->trailEffect->gameObject().activeSelf());
}

TEST(PlayerScriptTest, AWallAheadBeforeInitializationResetsToTheSceneValuesNotToZero) {
    RunnerWorld w;
    w.Box({0.f, 2.f, 0.32f + 0.5f}, {4.f, 4.f, 1.f});  // both rays hit from the first step on
    w.e.RunSeconds(0.3f);                              // before InitGame: no body taken yet
    EXPECT_TRUE(w.runner->onFrontWallSecondary);
    EXPECT_EQ(w.runner->forwardMoveSpeed, 7.f);
    EXPECT_EQ(w.runner->strafeSpeed, 5.f);
    EXPECT_EQ(w.runner->jumpStrength, 8.f);
}

TEST(PlayerScriptTest, TheLookAheadJumpsAtWhatIsAheadWithinItsReach) {
    auto ramp = [](RunnerWorld& w, float slopeDegrees) {
        float a = slopeDegrees * engine::math::kDeg2Rad;
        Vec3 normal{0.f, std::cos(a), -std::sin(a)}, upSlope{0.f, std::sin(a), std::cos(a)};
        engine::GameObject& box =
            w.Box(Vec3(0.f, 0.1f, 0.9f) - 0.5f * normal + 2.5f * upSlope, {4.f, 1.f, 6.f});
        box.transform().SetRotation(engine::math::AngleAxis(-slopeDegrees, engine::math::kRight));
    };
    struct Case {
        const char* what;
        bool stored, testManual;
        float wallAt;     // face of a wall ahead (0: none)
        float rampSlope;  // degrees (0: none)
        bool jumps;
    } cases[] = {{"auto, wall at 1.5", false, false, 1.5f, 0, true},
                 {"auto, nothing ahead", false, false, 0, 0, false},
                 {"open world, wall at 1.5 is out of reach", true, false, 1.5f, 0, false},
                 {"open world, wall at 0.8", true, false, 0.8f, 0, true},
                 {"open world, gentle ramp: any hit counts", true, false, 0, 20, true},
                 {"test switch, gentle ramp", false, true, 0, 20, false},
                 {"test switch, wall", false, true, 0.8f, 0, true}};
    for (const Case& c : cases) {
        RunnerWorld w({.testManual = c.testManual, .storedOpenWorld = c.stored});
        if (c.wallAt > 0) w.Box({0.f, 1.f, c.wallAt + 0.5f}, {4.f, 2.f, 1.f});
        if (c.rampSlope > 0) ramp(w, c.rampSlope);
        w.runner->canMove = false;
        bool jumped = false;
        w.probe->onUpdate = [&] { jumped |= !w.runner->CanJump(); };
        w.Init();
        w.e.RunFrames(3);
        EXPECT_EQ(jumped, c.jumps) << c.what;
    }
}

TEST(PlayerScriptTest, TheModelLeansIntoAStrafe) {
    RunnerWorld w;
    w.Init();
    w.runner->canMove = false;
    w.ui->AutoJoyStick->input = {0.1f, 0.f};
    w.e.RunSeconds(0.5f);
    EXPECT_NEAR(engine::math::Angle(w.runner->playerBody->transform().rotation(), engine::math::kIdentity),
                0.f, 1e-3f)
        << "no lean below 0.2, and a held runner cannot strafe";
    w.runner->canMove = true;
    w.runner->forwardMoveSpeed = 0.f;
    w.ui->AutoJoyStick->input = {-1.f, 0.f};
    w.e.RunSeconds(1.f);
    engine::Quat lean = w.runner->playerBody->transform().rotation();
    EXPECT_NEAR(engine::math::Angle(lean, engine::math::AngleAxis(-45.f, engine::math::kUp)), 0.f, 0.5f);
    EXPECT_LT(w.position().x, -3.f) << "strafed left";
}

// A step's forward move longer than the climb reach stops 5 mm short of the wall it would run
// into, so the body never sinks into the face.
TEST(PlayerScriptTest, AFastRunnerStopsItsSkinShortOfAWallFace) {
    RunnerWorld w({.raceStarted = true});
    constexpr float kFace = 2.f, kRadius = 0.3f;
    w.runner->forwardMoveSpeed = 60.f;  // 1.2 units a step
    w.Box({0.f, 5.f, kFace + 0.5f}, {4.f, 10.f, 1.f});
    float front = -1.f;
    w.probe->onFixedUpdate = [&] { front = std::max(front, w.position().z + kRadius); };
    w.e.RunSeconds(1.f);
    EXPECT_LE(front, kFace - 0.004f);
    EXPECT_GE(front, kFace - 0.006f) << "it does reach the wall";
}

}  // namespace

// Two walls taller than the runner: each is climbed while the head ray sees it (gravity off, no
// forward move, rising at upMoveSpeed), the climb ends with a half-unit lift once the head clears
// the top, and the run goes on along the top at the forward speed.
TEST(PlayerScriptTest, AWallAheadIsClimbedWithoutGravityAndTheRunGoesOnAlongItsTop) {
    RunnerWorld w({.raceStarted = true});
    w.Box({0.f, 2.f, 6.f}, {4.f, 4.f, 8.f});    // face at z = 2, top at y = 4, back at z = 10
    w.Box({0.f, 3.5f, 16.f}, {4.f, 7.f, 4.f});  // face at z = 14, top at y = 7
    w.Init();
    int climbs = 0;
    bool climbing = false, headSawWall = false;
    float lastY = 0.f, lastZ = 0.f, endFeet = -1.f;
    std::vector<float> rises, slides;
    w.probe->onFixedUpdate = [&] {
        float y = w.position().y, z = w.position().z;
        if (!w.runner->CanClimb()) {  // from the climb's first step on
            slides.push_back(z - lastZ);
            EXPECT_FALSE(w.body->useGravity());
            EXPECT_TRUE(!w.runner->onFrontWallSecondary || w.animator->GetBool(anim::FrontWall));
        }
        if (climbing && headSawWall && w.runner->onFrontWallSecondary) rises.push_back(y - lastY);
        if (!w.runner->CanClimb() && !climbing) ++climbs;
        if (climbing && w.runner->CanClimb() && climbs == 1) endFeet = y - gameplay::testing::kHalfHeight;
        climbing = !w.runner->CanClimb();
        headSawWall = w.runner->onFrontWallSecondary;
        lastY = y;
        lastZ = z;
    };
    w.e.RunSeconds(1.1f);
    EXPECT_EQ(climbs, 1);
    // The head ray (1.7 above the feet) clears the top at feet 2.3; a step's rise, the half-unit
    // lift and the next step's rise follow.
    EXPECT_NEAR(endFeet, 2.3f + 0.08f + 0.5f + 0.08f, 0.05f);
    w.e.RunSeconds(0.3f);
    ASSERT_TRUE(w.runner->grounded);
    EXPECT_NEAR(w.position().y - gameplay::testing::kHalfHeight, 4.f, 0.02f) << "standing on the first wall";
    EXPECT_TRUE(w.body->useGravity());
    EXPECT_FALSE(w.animator->GetBool(anim::FrontWall));
    float z = w.position().z;
    w.e.RunSeconds(0.2f);
    EXPECT_NEAR(w.position().z - z, 7.f * 0.2f, 0.05f) << "running on at the forward speed";
    w.e.RunSeconds(2.f);
    EXPECT_EQ(climbs, 2) << "the second wall is climbed too";
    ASSERT_GT(rises.size(), 8u);
    for (float rise : rises) EXPECT_NEAR(rise, 4.f * 0.02f, 1e-4f);
    for (float slide : slides) EXPECT_NEAR(slide, 0.f, 1e-4f);
}

// The speeds and strengths a runner has of its own (the race scenes set only the forward speed), as
// a player sees them: how fast it runs, strafes and climbs, how high its jumps go and how quickly
// its model leans.
TEST(PlayerScriptTest, TheRunnersOwnValuesAsAPlayerSeesThem) {
    auto apex = [](RunnerWorld& w, auto start) {
        float feet = w.position().y;
        start();
        float top = feet;
        for (int i = 0; i < 120; ++i) {
            w.e.Tick();
            top = std::max(top, w.position().y);
        }
        return top - feet;
    };
    {
        RunnerWorld w({.ownValues = true});
        w.Init();
        w.runner->canMove = false;
        w.e.RunSeconds(0.2f);
        EXPECT_NEAR(apex(w, [&] { w.runner->StartCoroutine(w.runner->Jump()); }), 6.5f * 6.5f / (2 * 9.81f),
                    0.1f)
            << "jump strength 6.5";
        w.e.RunSeconds(1.f);
        EXPECT_NEAR(apex(w, [&] { w.runner->StartCoroutine(w.runner->JumpOverObstacles()); }),
                    5.f * 5.f / (2 * 9.81f), 0.1f)
            << "obstacle jump strength 5";
    }
    {
        RunnerWorld w({.ownValues = true});
        w.Init();
        w.ui->AutoJoyStick->input = {1.f, 0.f};
        Vec3 start = w.position();
        int steps = 0;
        float lean = 0.f;
        w.probe->onFixedUpdate = [&] {
            if (++steps == 5)
                lean = engine::math::Angle(w.runner->playerBody->transform().rotation(),
                                           engine::math::kIdentity);
        };
        w.e.RunSeconds(0.5f);
        EXPECT_NEAR(w.position().z - start.z, 7.f * 0.5f, 0.15f) << "runs at 7";
        EXPECT_NEAR(w.position().x - start.x, 5.f * 0.5f, 0.15f) << "strafes at 5";
        // Each step turns the model 0.15 of the way toward its 45 degree lean.
        EXPECT_NEAR(lean, 45.f * (1.f - std::pow(0.85f, 5.f)), 1.f);
    }
    {
        RunnerWorld w({.ownValues = true});
        w.Box({0.f, -5.f, 0.32f + 0.5f}, {4.f, 11.f, 1.f});  // a low wall only the foot ray sees
        w.Init();
        w.runner->canMove = false;
        float y = w.position().y;
        w.Step();
        EXPECT_NEAR(w.position().y - y, 4.f * 0.02f, 0.01f) << "lifted at 4 along the wall";
    }
}

// Beside a side wall the model keeps its pose whatever the stick says; the lean is for open ground.
TEST(PlayerScriptTest, OnASideWallTheModelDoesNotLean) {
    RunnerWorld w;
    w.Box({-0.33f - 0.5f, 1.f, 0.f}, {1.f, 2.f, 40.f});  // left wall face at x = -0.33
    w.Init();
    w.runner->forwardMoveSpeed = 0.f;
    w.runner->strafeSpeed = 0.f;  // stays on the wall
    w.ui->AutoJoyStick->input = {1.f, 0.f};
    w.e.RunSeconds(0.5f);
    ASSERT_TRUE(w.runner->onLeftWall);
    EXPECT_NEAR(engine::math::Angle(w.runner->playerBody->transform().rotation(), engine::math::kIdentity),
                0.f, 1e-3f);
}

// A runner in a scene without the in-level UI reads a still stick: the auto-runner runs on.
TEST(PlayerScriptTest, WithoutTheInLevelUiTheStickIsStill) {
    for (bool manual : {false, true}) {
        SCOPED_TRACE(manual ? "manual" : "auto");
        RunnerWorld w({.testManual = manual});
        w.e.Destroy(w.ui->gameObject());
        w.Init();
        ASSERT_EQ(play::UIManager::Instance, nullptr);
        float z = w.position().z;
        w.e.RunSeconds(0.5f);
        EXPECT_NEAR(w.position().z - z, manual ? 0.f : 7.f * 0.5f, 0.2f);
    }
}

// In manual mode a climb ends with the runner set half a unit to the side (-X) as well as up.
TEST(PlayerScriptTest, AManualClimbEndsHalfAUnitToTheSide) {
    RunnerWorld w({.testManual = true});
    w.Box({0.f, 1.f, 0.32f + 0.5f}, {4.f, 2.f, 1.f});  // both rays see its face; top at y = 2
    w.Init();
    w.runner->canMove = false;
    float x = w.position().x;
    for (int frame = 0; frame < 200 && (w.runner->CanClimb() || !w.runner->onFrontWallSecondary); ++frame)
        w.e.Tick();
    ASSERT_FALSE(w.runner->CanClimb());
    for (int frame = 0; frame < 200 && !w.runner->CanClimb(); ++frame) w.e.Tick();
    ASSERT_TRUE(w.runner->CanClimb());
    EXPECT_NEAR(w.position().x - x, -0.5f, 1e-3f);
}

// A manual runner that the level holds from the start shows no running in its model; in the open
// world the footstep loop follows the stick alone, never the ground contact.
TEST(PlayerScriptTest, AHeldManualRunnerStandsStillAndQuiet) {
    RunnerWorld w({.storedOpenWorld = true, .raceStarted = true});
    w.runner->canMove = false;
    w.animator->SetBool(anim::CanRun, true);  // as the menu's model leaves it
    w.Init();
    w.e.RunSeconds(0.3f);
    EXPECT_FALSE(w.animator->GetBool(anim::CanRun));
    EXPECT_FALSE(w.audio->clip == w.sound->walkSound);
    EXPECT_FALSE(w.audio->mainClipPlaying());
}
