/*
 * Pins down the timing and side effects of the runner's moves: jump, open-world jump, vault,
 * obstacle jump and slide. The moves are coroutines whose first part runs inside StartCoroutine,
 * so kicks, sounds, triggers and closed gates are checked with no tick in between. The world is
 * then advanced by simulated seconds to see the gates reopen, the animation end or the runner
 * land. Tests that advance time lean on margins around the expected moment, so a changed wait in a
 * move usually means changed numbers here.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RunnerWorld.h"
#include "gameplay/OpponentRig.h"

namespace {

using engine::Vec3;
using gameplay::testing::RunnerWorld;
namespace anim = gameplay::runner_animation;

// A runner standing on the floor in auto mode, held (canMove false) so that only the moves act.
struct Standing : RunnerWorld {
    // Init has to come first: it runs 0.55 s, past the runner's InitGame at 0.5 s, so the body and
    // control mode are set. Only then is the runner held, and one more fixed step runs with it
    // held before a test starts its move.
    explicit Standing(bool raceStarted = false) : RunnerWorld({.raceStarted = raceStarted}) {
        Init();
        runner->canMove = false;
        Step();
    }
};

// Every move's kick and the time until the same move can start again, for both runners (the
// player's runner with jump strength 8 and obstacle strength 5, an opponent with the same).
TEST(ParkourMovesTest, EachMoveKicksByItsStrengthAndReopensAfterItsOwnTime) {
    enum class Move { Jump, OpenWorldJump, Vault, ObstacleJump, Slide };
    struct Case {
        const char* what;
        bool opponent;
        Move move;
        float kick;     // upward speed right after the start
        float seconds;  // until the move's gate opens again
    } cases[] = {
        {"jump", false, Move::Jump, 8.f, 0.1f},
        {"open-world jump", false, Move::OpenWorldJump, 8.f, 2.1f},
        {"vault", false, Move::Vault, 3.f, 0.3f},
        {"obstacle jump", false, Move::ObstacleJump, 5.f, 0.3f},
        {"slide", false, Move::Slide, 0.f, 0.5f},
        {"opponent jump", true, Move::Jump, 8.f, 0.2f},
        {"opponent vault", true, Move::Vault, 3.f, 0.3f},
        {"opponent obstacle jump", true, Move::ObstacleJump, 5.f, 0.3f},
        {"opponent slide", true, Move::Slide, 0.f, 0.5f},
    };
    // A fresh world for each case keeps a gate closed by one move from leaking into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Standing w;
        gameplay::RunnerBody* runner = w.runner;
        if (c.opponent) {
            gameplay::Enemy& enemy = gameplay::testing::MakeOpponent(w.e, {3.f, 0.f, 0.f});
            enemy.canMove = false;
            w.e.RunSeconds(0.2f);
            runner = &enemy;
            // Jump and Vault are started through the concrete runner type, while the obstacle jump
            // and slide below go through the shared RunnerBody pointer. That is why the two
            // switches skip those moves in their default branch.
            switch (c.move) {
                case Move::Jump:
                    enemy.StartCoroutine(enemy.Jump());
                    break;
                case Move::Vault:
                    enemy.StartCoroutine(enemy.Vault());
                    break;
                default:
                    break;
            }
        } else {
            switch (c.move) {
                case Move::Jump:
                    w.runner->StartCoroutine(w.runner->Jump());
                    break;
                case Move::OpenWorldJump:
                    w.runner->StartCoroutine(w.runner->JumpOpenWorld());
                    break;
                case Move::Vault:
                    w.runner->StartCoroutine(w.runner->Vault());
                    break;
                default:
                    break;
            }
        }
        if (c.move == Move::ObstacleJump) runner->StartCoroutine(runner->JumpOverObstacles());
        if (c.move == Move::Slide) runner->StartCoroutine(runner->PerformSlide());
        // Read before any tick, so gravity has not yet reduced the kick. A slide gives no upward
        // push, hence its expected 0.
        EXPECT_NEAR(runner->playerRigidbody->velocity().y, c.kick, 0.01f);
        // The gates the move closes: a vault holds jumps as well as vaults.
        auto gates = [&] {
            switch (c.move) {
                case Move::Vault:
                    return std::vector<bool>{runner->CanVault(), runner->CanJump()};
                case Move::Slide:
                    return std::vector<bool>{runner->CanSlide()};
                default:
                    return std::vector<bool>{runner->CanJump()};
            }
        };
        // The gates are sampled 0.03 s either side of the expected time. For the player's jump
        // (0.1 s) that means still closed at 0.07 s and open at 0.13 s; for the open-world jump,
        // closed at 2.07 s and open at 2.13 s.
        w.e.RunSeconds(c.seconds - 0.03f);
        for (bool open : gates()) EXPECT_FALSE(open) << "still under way";
        w.e.RunSeconds(0.06f);
        for (bool open : gates()) EXPECT_TRUE(open) << "open again";
    }
}

// The animator's Grounded follows each runner: off the moment a jump starts, off all through the
// flight, on again after the landing.
TEST(ParkourMovesTest, TheAnimatorKnowsWhenARunnerIsOffTheGround) {
    for (bool opponent : {false, true}) {
        SCOPED_TRACE(opponent ? "opponent" : "player");
        Standing w;
        gameplay::RunnerBody* runner = w.runner;
        if (opponent) {
            gameplay::Enemy& enemy = gameplay::testing::MakeOpponent(w.e, {3.f, 0.f, 0.f});
            enemy.canMove = false;
            runner = &enemy;
        }
        // Gives the runner time to stand on the floor, so that the check below starts from
        // Grounded being true. Without that, the later false values would prove nothing.
        w.e.RunSeconds(0.2f);
        engine::Animator& animator = *runner->playerAnimator;
        ASSERT_TRUE(animator.GetBool(anim::Grounded));
        if (opponent)
            runner->StartCoroutine(static_cast<gameplay::Enemy*>(runner)->Jump());
        else
            runner->StartCoroutine(w.runner->Jump());
        EXPECT_FALSE(runner->grounded) << "at once";
        EXPECT_FALSE(animator.GetBool(anim::Grounded)) << "at once";
        // A kick of 8 against gravity 9.81 stays up about 2 * 8 / 9.81 = 1.63 s. At 0.5 s the
        // runner is still rising, and at 2.5 s, after the next wait, it has been down for a while.
        w.e.RunSeconds(0.5f);
        EXPECT_FALSE(runner->grounded);
        EXPECT_FALSE(animator.GetBool(anim::Grounded)) << "in the air";
        w.e.RunSeconds(2.f);
        EXPECT_TRUE(animator.GetBool(anim::Grounded)) << "landed";
        runner->StartCoroutine(runner->JumpOverObstacles());
        EXPECT_FALSE(runner->grounded) << "an obstacle jump, at once";
        EXPECT_FALSE(animator.GetBool(anim::Grounded)) << "an obstacle jump, at once";
    }
}

// A move's animation plays for half a second, then the runner's model runs again.
TEST(ParkourMovesTest, AMovesAnimationLastsHalfASecond) {
    Standing w;
    w.runner->StartCoroutine(w.runner->PerformSlide());
    // One frame lets the animator act on the trigger that the slide set; until then the state has
    // not changed.
    w.e.Tick();
    EXPECT_EQ(w.animator->GetCurrentStateName(0), "Slide");
    // The two waits bracket the half second: still in the slide at about 0.45 s, back in the run
    // at about 0.55 s.
    w.e.RunSeconds(0.45f);
    EXPECT_EQ(w.animator->GetCurrentStateName(0), "Slide");
    w.e.RunSeconds(0.1f);
    EXPECT_EQ(w.animator->GetCurrentStateName(0), "Run");
}

TEST(ParkourMovesTest, TwoJumpStartsInOneFrameActOnce) {
    Standing w;
    ASSERT_TRUE(w.runner->grounded);
    // No tick separates the two starts, so the second one must be turned away by what the first
    // changed at once. The velocity written in between serves as a marker: it survives only if the
    // second start leaves the body alone. The trigger is still set below because the animator has
    // not run yet.
    w.runner->StartCoroutine(w.runner->Jump());
    w.body->SetVelocity({0.f, 0.f, 5.f});  // a second jump would zero this
    w.runner->StartCoroutine(w.runner->Jump());
    EXPECT_EQ(w.OneShotsOf(w.sound->jumpSound), 1);
    EXPECT_EQ(w.body->velocity(), Vec3(0.f, 0.f, 5.f));
    EXPECT_FALSE(w.runner->CanJump());
    EXPECT_FALSE(w.runner->grounded);
    EXPECT_TRUE(w.animator->IsTriggerSet(anim::Jump));
    EXPECT_FALSE(w.animator->GetBool(anim::Grounded));
}

TEST(ParkourMovesTest, ABoostedJumpUsesItsStrengthOnceAndFallsBackToTheDefault) {
    Standing w;
    ASSERT_EQ(w.runner->defaultJumpStrength, 8.f);
    w.runner->jumpStrength = 18.f;
    w.runner->StartCoroutine(w.runner->Jump());
    EXPECT_NEAR(w.body->velocity().y, 18.f, 1e-4f) << "impulse 18 on a 1 kg body";
    // The boost must outlast the kick but not the jump's 0.1 s wait: at 0.08 s the strength is
    // still 18, and at 0.12 s it is back to defaultJumpStrength as the gate opens.
    w.e.RunSeconds(0.08f);
    EXPECT_EQ(w.runner->jumpStrength, 18.f);
    EXPECT_FALSE(w.runner->CanJump());
    w.e.RunSeconds(0.04f);
    EXPECT_EQ(w.runner->jumpStrength, 8.f);
    EXPECT_TRUE(w.runner->CanJump());
}

TEST(ParkourMovesTest, TheJumpVoiceFollowsTheCharacter) {
    Standing w;
    // Set before the start, because the voice is chosen and played within StartCoroutine. Both
    // clips are counted, so playing the two together would fail as well.
    w.game->changeAnimatorScript->FemalJumpAudio = true;
    w.runner->StartCoroutine(w.runner->Jump());
    EXPECT_EQ(w.OneShotsOf(w.sound->FemaleJump), 1);
    EXPECT_EQ(w.OneShotsOf(w.sound->jumpSound), 0);
}

TEST(ParkourMovesTest, TheOpenWorldJumpGivesOneJumpPerTwoSecondsAndTenths) {
    RunnerWorld w({.testManual = true});
    w.Init();
    w.runner->canMove = false;
    w.Step();
    engine::GameObject& button = w.e.CreateObject("JumpButton");  // the UI starts it on itself
    auto& ui = button.AddComponent<gameplay::testing::StepProbe>();
    // The routine belongs to the button's component although it moves the runner, so its waits run
    // on the button. The next test shows what follows from that.
    ui.StartCoroutine(w.runner->JumpOpenWorld());
    EXPECT_EQ(w.OneShotsOf(w.sound->jumpSound), 1) << "the voice plays once";
    Vec3 forwardKick = w.body->velocity();
    EXPECT_NEAR(forwardKick.y, 8.f, 1e-4f);
    EXPECT_NEAR(forwardKick.z, 3.f, 1e-4f) << "manual mode adds the forward strength";
    w.e.RunSeconds(1.f);
    // Zeroing the velocity makes any accepted kick visible, since both refused starts are followed
    // by an exact comparison with no tick between. This is 1 s into the 2.1 s hold; the 1.2 s wait
    // below brings it to 2.2 s, when a new jump is accepted.
    w.body->SetVelocity({0.f, 0.f, 0.f});
    ui.StartCoroutine(w.runner->JumpOpenWorld());
    w.runner->StartCoroutine(w.runner->Jump());  // the look-ahead jump is held too
    EXPECT_EQ(w.body->velocity(), Vec3(0.f));
    EXPECT_FALSE(w.runner->CanJump());
    w.e.RunSeconds(1.2f);
    EXPECT_TRUE(w.runner->CanJump());
    ui.StartCoroutine(w.runner->JumpOpenWorld());
    EXPECT_GT(w.body->velocity().y, 7.f);
}

TEST(ParkourMovesTest, AnOpenWorldJumpStartedOnTheUiStopsWithIt) {
    RunnerWorld w({.testManual = true});
    w.Init();
    engine::GameObject& button = w.e.CreateObject("JumpButton");
    auto& ui = button.AddComponent<gameplay::testing::StepProbe>();
    ui.StartCoroutine(w.runner->JumpOpenWorld());
    // Deactivating the button ends the routine during its wait, and the reopening of the gate is a
    // later part of that same routine. The 3 s that follow are well beyond the usual 2.1 s, so a
    // gate still closed is not merely late.
    button.SetActive(false);
    w.e.RunSeconds(3.f);
    EXPECT_FALSE(w.runner->CanJump()) << "the gate stays closed when the routine's component goes";
}

TEST(ParkourMovesTest, AVaultDuringAJumpsWaitStillApplies) {
    Standing w;
    w.runner->StartCoroutine(w.runner->Jump());
    // Halfway through the jump's 0.1 s wait, so the jump gate is closed while the vault gate is
    // not. The vault adds its 3 to the current upward speed instead of replacing it.
    w.e.RunSeconds(0.05f);
    ASSERT_FALSE(w.runner->CanJump());
    Vec3 before = w.body->velocity();
    w.runner->StartCoroutine(w.runner->Vault());
    EXPECT_NEAR(w.body->velocity().y, before.y + 3.f, 1e-4f) << "impulse 3 along (0, 1, 0), velocity kept";
    EXPECT_FALSE(w.runner->CanJump());
    EXPECT_FALSE(w.runner->CanVault());
    EXPECT_TRUE(w.animator->IsTriggerSet(anim::Vault));
    float pick = w.animator->GetFloat(anim::RunJum);
    EXPECT_GE(pick, 0.f);
    EXPECT_LE(pick, 1.f);
    // One voice from the jump and one from the vault, which uses the same clip. The clip lasts 0.5
    // s, so the first is still sounding 0.05 s later.
    EXPECT_EQ(w.OneShotsOf(w.sound->jumpSound), 2);
    w.e.RunSeconds(0.32f);
    EXPECT_TRUE(w.runner->CanJump());
    EXPECT_TRUE(w.runner->CanVault());
}

TEST(ParkourMovesTest, ASlideIsAnAnimationWithItsSoundAndGate) {
    Standing w;
    w.runner->StartCoroutine(w.runner->PerformSlide());
    // The second start meets the closed slide gate, so the sound is counted once.
    w.runner->StartCoroutine(w.runner->PerformSlide());
    EXPECT_EQ(w.OneShotsOf(w.sound->slipSound), 1);
    EXPECT_TRUE(w.animator->IsTriggerSet(anim::Slide));
    EXPECT_FALSE(w.runner->CanSlide());
    w.e.RunSeconds(0.52f);
    EXPECT_TRUE(w.runner->CanSlide());
}

TEST(ParkourMovesTest, TheFirstLandingIsSilentAndTheSecondIsHeard) {
    RunnerWorld w({.feet = {0.f, 1.f, 0.f}, .raceStarted = true});  // dropped from 1 m
    int landings = 0;
    // Keeps the highest count seen in any frame, because a landing sound may be over by the time
    // the test looks. It is installed before Init since the 1 m fall takes about 0.45 s and ends
    // within Init's 0.55 s.
    w.probe->onUpdate = [&] { landings = std::max(landings, w.OneShotsOf(w.sound->landSound)); };
    w.Init();
    w.runner->canMove = false;
    w.e.RunSeconds(1.f);
    ASSERT_TRUE(w.runner->grounded);
    EXPECT_EQ(landings, 0) << "first landing";
    EXPECT_FALSE(w.runner->CanPuff()) << "until the runner leaves the ground";
    EXPECT_TRUE(w.runner->landPuff->isPlaying()) << "the landing effect plays on the first landing too";

    w.runner->StartCoroutine(w.runner->Jump());
    w.e.RunSeconds(0.3f);
    EXPECT_TRUE(w.runner->CanPuff()) << "airborne";
    EXPECT_EQ(w.OneShotsOf(w.sound->jumpSound), 1) << "leaving the ground does not cut the jump voice";
    // The jump's flight of about 1.63 s ends inside these 2.3 s in total, giving the landing that
    // should be heard.
    w.e.RunSeconds(2.f);
    ASSERT_TRUE(w.runner->grounded);
    EXPECT_EQ(landings, 1) << "second landing";
}

TEST(ParkourMovesTest, TheFootstepLoopRunsOnWhileTheRunnerStaysOnTheGround) {
    Standing w(/*raceStarted=*/true);
    w.e.RunSeconds(0.5f);
    EXPECT_EQ(w.audio->clip, w.sound->walkSound);
    EXPECT_TRUE(w.audio->loop);
    // A loop restarted on each 0.02 s step would never get far from time 0, so a position beyond
    // 0.4 s shows it was left running.
    EXPECT_GT(w.audio->time(), 0.4f) << "not restarted on every grounded step";
    w.audio->Stop();  // as something else may stop the runner's source
    w.Step();
    EXPECT_TRUE(w.audio->mainClipPlaying()) << "a stopped loop starts again on the next grounded step";
    w.runner->StartCoroutine(w.runner->Jump());
    // Well before the landing at about 1.63 s, so the loop is checked while the runner is in the
    // air.
    w.e.RunSeconds(0.3f);
    EXPECT_FALSE(w.audio->mainClipPlaying()) << "airborne: the loop is off";
}

}  // namespace
