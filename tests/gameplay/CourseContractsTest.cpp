// What the kill volume, the edge volumes, slow motion and the opponent's own moves promise a
// caller, each pinned where a changed constant or a dropped gate would show.
#include <gtest/gtest.h>

#include <utility>

#include "engine/physics/Physics.h"
#include "gameplay/EdgeWall.h"
#include "gameplay/Ground.h"
#include "gameplay/OpponentRig.h"
#include "gameplay/TimeScalTrigger.h"

namespace gameplay::testing {
namespace {

engine::Collider& CapsuleOf(engine::Component& c) {
    return *c.gameObject().GetComponent<engine::CapsuleCollider>();
}

// No forward run and no jump, also after a move restores the speeds: only the move under test
// changes the opponent's height.
void NoRunNoJump(Enemy& enemy) {
    enemy.forwardMoveSpeed = enemy.defaultForwardMoveSpeed = 0.f;
    enemy.jumpStrength = enemy.defaultJumpStrength = 0.f;
}

struct CourseWorld : RunnerWorld {
    Enemy* enemy = nullptr;
    explicit CourseWorld(RunnerOptions o = {.raceStarted = true}) : RunnerWorld(o) {
        enemy = &MakeOpponent(e, {3.f, 0.f, 0.f});
        Init();
    }
    template <class T>
    T& Volume() {
        engine::GameObject& o = e.CreateObject("Volume");
        o.transform().SetPosition({20.f, 0.f, -20.f});  // away from the runners: entries are the test's
        o.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
        T& v = o.AddComponent<T>();
        e.Tick();  // started
        return v;
    }
};

TEST(GroundTest, TheRunnerFallingInPausesTheRaceAndShowsTheFailedPanel) {
    CourseWorld w;
    engine::GameObject& panel = w.e.CreateObject("LevelFailed");
    panel.SetActive(false);
    w.ui->LevelFailed = &panel;
    Ground& ground = w.Volume<Ground>();
    EXPECT_EQ(ground.player.get(), w.runner);
    ground.OnTriggerEnter(CapsuleOf(*w.runner));
    EXPECT_TRUE(w.game->gamePaused);
    EXPECT_TRUE(panel.activeSelf());
}

TEST(GroundTest, WithoutAFailedPanelTheFallStillPausesTheRace) {
    CourseWorld w;
    Ground& ground = w.Volume<Ground>();
    ground.OnTriggerEnter(CapsuleOf(*w.runner));
    EXPECT_TRUE(w.game->gamePaused);
}

TEST(GroundTest, AnOpponentFallingInIsPutBackAtItsCheckpointWithItsSpeedsResetAndItsVelocityKept) {
    CourseWorld w;
    Enemy& enemy = *w.enemy;
    engine::GameObject& checkpoint = w.e.CreateObject("Checkpoint");
    checkpoint.transform().SetPosition({2.f, 5.f, 40.f});
    enemy.lastCheckpoint = &checkpoint;
    float speed = enemy.defaultForwardMoveSpeed, jump = enemy.defaultJumpStrength;
    enemy.forwardMoveSpeed = speed + 2.f;  // boosted on the way
    enemy.jumpStrength = jump + 1.f;
    Ground& ground = w.Volume<Ground>();
    enemy.playerRigidbody->SetVelocity({0.f, -9.f, 7.f});
    ground.OnTriggerEnter(CapsuleOf(enemy));
    EXPECT_EQ(ground.enemy.get(), &enemy);
    EXPECT_EQ(enemy.transform().position(), engine::Vec3(2.f, 5.f, 40.f));
    EXPECT_EQ(enemy.forwardMoveSpeed, speed);
    EXPECT_EQ(enemy.jumpStrength, jump);
    EXPECT_EQ(enemy.playerRigidbody->velocity(), engine::Vec3(0.f, -9.f, 7.f));
    EXPECT_FALSE(w.game->gamePaused);  // an opponent's fall does not stop the race
}

TEST(EdgeWallTest, LeavingTheEdgeJumpsOnlyInTheAutoRunRace) {
    struct Case {
        const char* name;
        RunnerOptions options;
        bool playerJumps;
    } cases[] = {
        {"auto-run race", {.raceStarted = true}, true},
        {"manual test switch", {.testManual = true, .raceStarted = true}, false},
        {"open world", {.storedOpenWorld = true, .raceStarted = true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CourseWorld w(c.options);
        EdgeWall& edge = w.Volume<EdgeWall>();
        ASSERT_TRUE(w.runner->CanJump());
        edge.OnTriggerExit(CapsuleOf(*w.runner));
        EXPECT_EQ(!w.runner->CanJump(), c.playerJumps);
        edge.OnTriggerExit(CapsuleOf(*w.enemy));
        EXPECT_FALSE(w.enemy->CanJump());  // opponents jump in every mode
    }
}

TEST(TimeScalTriggerTest, ThePlayerEnteringSlowsTimeToThreeTenthsUntilItLeaves) {
    CourseWorld w;
    TimeScalTrigger& slow = w.Volume<TimeScalTrigger>();
    slow.OnTriggerEnter(CapsuleOf(*w.runner));
    EXPECT_FLOAT_EQ(w.e.timeScale(), 0.3f) << "on unless the scene switches it off";
    w.e.SetTimeScale(1.f);
    slow.isTimescale = false;
    slow.OnTriggerEnter(CapsuleOf(*w.runner));
    EXPECT_EQ(w.e.timeScale(), 1.f);  // switched off
    slow.isTimescale = true;
    slow.OnTriggerEnter(CapsuleOf(*w.runner));
    EXPECT_FLOAT_EQ(w.e.timeScale(), 0.3f);
    slow.OnTriggerExit(CapsuleOf(*w.runner));
    EXPECT_EQ(w.e.timeScale(), 1.f);
}

// --- The opponent's own moves -----------------------------------------------------------------

TEST(EnemyMovesTest, AJumpCanBeRepeatedAfterTwoTenthsOfASecond) {
    CourseWorld w;
    Enemy& enemy = *w.enemy;
    enemy.StartCoroutine(enemy.Jump());
    EXPECT_FALSE(enemy.CanJump());
    w.e.RunSeconds(0.15f);
    EXPECT_FALSE(enemy.CanJump());
    w.e.RunSeconds(0.1f);
    EXPECT_TRUE(enemy.CanJump());
}

// A wall low enough that only the foot ray finds it: a climb started there goes on while the foot
// ray sees the wall (the top ray sees nothing), and ends once the wall is gone. Its face is 0.32
// ahead of the opponent's centre, within the 0.35 of the wall rays.
TEST(EnemyMovesTest, AClimbEndsWhenTheFootRayClearsTheWall) {
    CourseWorld w;
    Enemy& enemy = *w.enemy;
    enemy.canMove = false;
    NoRunNoJump(enemy);
    engine::Vec3 feet = enemy.transform().position() - engine::Vec3(0.f, kHalfHeight, 0.f);
    engine::GameObject& wall = w.Box(feet + engine::Vec3(0.f, 0.5f, 0.42f), {2.f, 1.f, 0.2f});
    w.e.RunSeconds(0.1f);
    ASSERT_FALSE(enemy.onFrontWallSecondary);
    enemy.StartCoroutine(enemy.ClimbUp());
    EXPECT_TRUE(enemy.playerAnimator->GetBool(runner_animation::FrontWall)) << "the climb pose at once";
    w.e.RunSeconds(0.3f);
    EXPECT_TRUE(enemy.onFrontWall);
    EXPECT_FALSE(enemy.CanClimb()) << "still climbing";
    EXPECT_FALSE(enemy.playerRigidbody->useGravity());
    float y = enemy.transform().position().y;
    wall.SetActive(false);
    for (int frame = 0; frame < 10 && !enemy.CanClimb(); ++frame) w.e.Tick();
    EXPECT_TRUE(enemy.CanClimb());
    EXPECT_FALSE(enemy.playerAnimator->GetBool(runner_animation::FrontWall)) << "no climb pose in that frame";
    EXPECT_TRUE(enemy.playerRigidbody->useGravity());
    EXPECT_GT(enemy.transform().position().y, y + 0.3f) << "the climb's end lifts it over the edge";
}

// Two walls taller than an opponent: each is climbed while its foot ray sees the wall (gravity off,
// no forward move, rising at upMoveSpeed), the climb ends with a half-unit lift once the foot ray
// clears the top, and the opponent runs on along the top at its forward speed.
TEST(EnemyMovesTest, AWallAheadIsClimbedWithoutGravityAndTheRunGoesOnAlongItsTop) {
    CourseWorld w;
    w.runner->gameObject().SetActive(false);
    Enemy& enemy = *w.enemy;
    engine::Vec3 feet = enemy.transform().position() - engine::Vec3(0.f, kHalfHeight, 0.f);
    w.Box(feet + engine::Vec3(0.f, 2.f, 8.f), {4.f, 4.f, 12.f});   // face 2 ahead, top at 4, back 14 ahead
    w.Box(feet + engine::Vec3(0.f, 3.5f, 20.f), {4.f, 7.f, 4.f});  // face 18 ahead, top at 7
    int climbs = 0;
    bool climbing = false;
    float lastY = 0.f, lastZ = 0.f, endFeet = -1.f;
    std::vector<float> rises, slides;
    w.probe->onFixedUpdate = [&] {
        float y = enemy.transform().position().y, z = enemy.transform().position().z;
        if (!enemy.CanClimb()) {  // from the climb's first step on
            slides.push_back(z - lastZ);
            EXPECT_FALSE(enemy.playerRigidbody->useGravity());
            EXPECT_TRUE(!enemy.onFrontWallSecondary ||
                        enemy.playerAnimator->GetBool(runner_animation::FrontWall));
        }
        if (climbing && !enemy.CanClimb() && enemy.onFrontWall) rises.push_back(y - lastY);
        if (!enemy.CanClimb() && !climbing) ++climbs;
        if (climbing && enemy.CanClimb() && climbs == 1) endFeet = y - kHalfHeight - feet.y;
        climbing = !enemy.CanClimb();
        lastY = y;
        lastZ = z;
    };
    w.e.RunSeconds(1.f);
    EXPECT_EQ(climbs, 1);
    // The foot ray (0.1 above the feet) clears the top at feet 3.9, then the half-unit lift (and the
    // obstacle jump over the edge).
    EXPECT_NEAR(endFeet, 3.9f + 0.5f, 0.1f);
    w.e.RunSeconds(1.2f);
    ASSERT_TRUE(enemy.grounded);
    EXPECT_NEAR(enemy.transform().position().y - kHalfHeight - feet.y, 4.f, 0.02f)
        << "standing on the first wall";
    EXPECT_TRUE(enemy.playerRigidbody->useGravity());
    EXPECT_FALSE(enemy.playerAnimator->GetBool(runner_animation::FrontWall)) << "no climb pose on top";
    float z = enemy.transform().position().z;
    w.e.RunSeconds(0.2f);
    EXPECT_NEAR(enemy.transform().position().z - z, 7.f * 0.2f, 0.05f) << "running on at the forward speed";
    w.e.RunSeconds(2.f);
    EXPECT_EQ(climbs, 2) << "the second wall is climbed too";
    ASSERT_GT(rises.size(), 8u);
    for (float rise : rises) EXPECT_NEAR(rise, 4.f * 0.02f, 1e-4f);
    for (float slide : slides) EXPECT_NEAR(slide, 0.f, 1e-4f);
}

// Facing a tall wall within reach of both wall rays, only a free opponent is moved up it.
TEST(EnemyMovesTest, AHeldOpponentFacingAWallIsNotLifted) {
    for (bool held : {true, false}) {
        SCOPED_TRACE(held ? "held" : "free");
        CourseWorld w;
        Enemy& enemy = *w.enemy;
        enemy.canMove = !held;
        NoRunNoJump(enemy);
        enemy.upMoveSpeed = 4.f;
        engine::Vec3 feet = enemy.transform().position() - engine::Vec3(0.f, kHalfHeight, 0.f);
        w.Box(feet + engine::Vec3(0.f, 3.f, 0.42f), {2.f, 6.f, 0.2f});
        float y = enemy.transform().position().y;
        w.e.RunSeconds(0.5f);
        if (held)
            EXPECT_NEAR(enemy.transform().position().y, y, 0.05f);
        else
            EXPECT_GT(enemy.transform().position().y, y + 1.f);
        EXPECT_TRUE(enemy.playerAnimator->GetBool(runner_animation::FrontWall)) << "climbing all along";
    }
}

// An opponent on the ground jumps at whatever its foot ray finds within 2 units ahead.
TEST(EnemyMovesTest, AnOpponentJumpsAtWhatIsWithinTwoUnitsAhead) {
    for (auto [face, jumps] : {std::pair{1.9f, true}, std::pair{2.1f, false}}) {
        SCOPED_TRACE(face);
        CourseWorld w;
        Enemy& enemy = *w.enemy;
        enemy.canMove = false;
        engine::Vec3 feet = enemy.transform().position() - engine::Vec3(0.f, kHalfHeight, 0.f);
        w.Box(feet + engine::Vec3(0.f, 0.5f, face + 0.1f), {2.f, 1.f, 0.2f});
        engine::Physics::SyncTransforms();
        w.e.RunFrames(3);
        EXPECT_EQ(!enemy.CanJump(), jumps);
    }
}

// The landing puff belongs to the race: before it starts, a runner landing shows none (and the
// player's runner makes no footsteps).
TEST(EnemyMovesTest, TheLandingPuffPlaysOnlyOnceTheRaceHasStarted) {
    for (bool started : {false, true}) {
        SCOPED_TRACE(started ? "race started" : "before the race");
        CourseWorld w({.raceStarted = started});
        engine::GameObject& puff = w.e.CreateObject("LandPuff", &w.enemy->transform());
        w.enemy->landPuff = &puff.AddComponent<engine::ParticleSystem>();
        w.enemy->canMove = false;
        w.enemy->transform().SetPosition(w.enemy->transform().position() + engine::Vec3(0.f, 1.f, 0.f));
        w.e.RunSeconds(1.f);  // dropped from 1 m
        ASSERT_TRUE(w.enemy->grounded);
        EXPECT_EQ(w.enemy->landPuff->isPlaying(), started);
        EXPECT_EQ(w.runner->landPuff->isPlaying(), started) << "the player's runner";
        EXPECT_EQ(w.audio->clip == w.sound->walkSound, started) << "the player's footsteps";
    }
}

TEST(EnemyMovesTest, SteeringActsOnlyWhileNavigationIsAllowed) {
    // In the air an opponent steers toward its platform, unless the race has ended; on the ground
    // it does not steer at all.
    struct Case {
        const char* name;
        float feetY;
        bool raceEnded, held, steers;
    } cases[] = {
        {"airborne", 20.f, false, false, true},
        {"airborne after the race ended", 20.f, true, false, false},
        {"airborne and held", 20.f, false, true, false},
        {"grounded", 0.f, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CourseWorld w;
        Enemy& enemy = *w.enemy;
        enemy.forwardMoveSpeed = 0.f;
        enemy.canMove = !c.held;
        w.game->gameEnded = c.raceEnded;
        enemy.transform().SetPosition({3.f, c.feetY + kHalfHeight, 0.f});
        engine::GameObject& platform = w.e.CreateObject("Platform");
        platform.transform().SetPosition({-7.f, c.feetY, 5.f});
        enemy.nearestPlatform = &platform;
        w.e.RunSeconds(0.3f);
        EXPECT_EQ(enemy.canNavigate, c.feetY > 0.f && !c.raceEnded);
        float sideSpeed = enemy.playerRigidbody->velocity().x;
        if (c.steers)
            EXPECT_LT(sideSpeed, -0.1f);
        else
            EXPECT_NEAR(sideSpeed, 0.f, 1e-3f);
    }
}

// Each steering push comes a tenth of a second after the step that asked for it: an airborne
// opponent given a platform off to its side keeps its sideways speed that long.
TEST(EnemyMovesTest, SteeringStartsATenthOfASecondAfterThePlatformIsKnown) {
    CourseWorld w;
    Enemy& enemy = *w.enemy;
    enemy.forwardMoveSpeed = 0.f;
    enemy.transform().SetPosition({3.f, 20.f + kHalfHeight, 0.f});
    engine::GameObject& platform = w.e.CreateObject("Platform");
    platform.transform().SetPosition({-7.f, 20.f, 5.f});
    w.e.RunSeconds(0.2f);
    ASSERT_TRUE(enemy.canNavigate);
    enemy.nearestPlatform = &platform;
    w.e.RunSeconds(0.09f);
    EXPECT_EQ(enemy.playerRigidbody->velocity().x, 0.f);
    w.e.RunSeconds(0.05f);
    EXPECT_LT(enemy.playerRigidbody->velocity().x, -0.01f);
}

// A jump lets an opponent steer in the frame it leaves the ground: the pushes waiting for it act in
// the very next step, before its foot ray has left the floor.
TEST(EnemyMovesTest, AJumpStartsTheSteeringAtOnce) {
    CourseWorld w;
    Enemy& enemy = *w.enemy;
    enemy.forwardMoveSpeed = 0.f;
    engine::GameObject& platform = w.e.CreateObject("Platform");
    platform.transform().SetPosition({-7.f, 0.f, 10.f});
    enemy.nearestPlatform = &platform;
    w.e.RunSeconds(0.3f);
    ASSERT_TRUE(enemy.grounded);
    ASSERT_EQ(enemy.playerRigidbody->velocity().x, 0.f) << "no steering on the ground";
    engine::Vec3 feet = enemy.transform().position() - engine::Vec3(0.f, kHalfHeight, 0.f);
    w.Box(feet + engine::Vec3(0.f, 0.5f, 1.5f), {2.f, 1.f, 0.2f});  // within the look-ahead
    engine::Physics::SyncTransforms();
    for (int frame = 0; frame < 10 && enemy.CanJump(); ++frame) w.e.Tick();
    ASSERT_FALSE(enemy.CanJump()) << "the look-ahead jumped";
    w.Step();
    EXPECT_LT(enemy.playerRigidbody->velocity().x, -0.01f);
}

// --- The player's runner ----------------------------------------------------------------------

TEST(PlayerLeanTest, TheModelLeansOnlyBeyondTwoTenthsOfTheStick) {
    struct Case {
        float x;
        bool leans;
    } cases[] = {{0.15f, false}, {-0.15f, false}, {0.2f, false},
                 {-0.2f, false}, {0.25f, true},   {-0.25f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        RunnerWorld w;
        w.Init();
        w.runner->forwardMoveSpeed = 0.f;
        w.ui->AutoJoyStick->input = {c.x, 0.f};
        w.e.RunSeconds(0.5f);
        float lean =
            engine::math::Angle(w.runner->playerBody->transform().rotation(), engine::math::kIdentity);
        if (c.leans)
            EXPECT_GT(lean, 20.f);
        else
            EXPECT_NEAR(lean, 0.f, 1e-3f);
    }
}

TEST(PlayerFootstepsTest, ManualFootstepsPlayOnlyAboveTheWalkDeflection) {
    struct Case {
        float deflection;
        bool walking;
    } cases[] = {{0.3f, false}, {0.6f, false}, {0.65f, false}, {0.7f, true}, {1.f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deflection);
        RunnerWorld w({.testManual = true, .raceStarted = true});
        w.Init();
        w.ui->ManualJoystick->input = {0.f, c.deflection};
        w.e.RunSeconds(0.2f);
        EXPECT_EQ(w.audio->clip == w.sound->walkSound, c.walking);
        if (c.walking) {
            EXPECT_GT(w.audio->time(), 0.15f) << "started once, not on every step";
        }
        w.ui->ManualJoystick->input = {0.f, 0.f};
        w.e.RunSeconds(0.1f);
        EXPECT_FALSE(w.audio->clip == w.sound->walkSound) << "a released stick stops them";
    }
}

}  // namespace
}  // namespace gameplay::testing
