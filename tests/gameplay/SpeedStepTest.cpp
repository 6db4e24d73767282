// The speed step each course volume gives a runner on entry, for opponents and the player, as
// numbers: forward speed, jump strength and animation speed added.
#include <gtest/gtest.h>

#include "gameplay/Obstacles.h"
#include "gameplay/OpponentRig.h"

namespace gameplay::testing {
namespace {

using Type = Obstacles::ObstaclesTypes;

// Differences between two readings, not absolute values. The tables fill the members in this
// order: forward speed, jump strength, animation speed.
struct Gain {
    float forward, jump, animation;
};

// Each case builds its own world, because an entry adds to the runner's numbers and a shared
// runner would carry one case's step into the next.
struct StepWorld : RunnerWorld {
    Enemy* enemy = nullptr;
    StepWorld() : RunnerWorld({.raceStarted = true}) {
        // The opponent is made before Init, so its start-up runs in the same 0.55 s as the
        // player's, three units to the side.
        enemy = &MakeOpponent(e, {3.f, 0.f, 0.f});
        Init();
        runner->canMove = false;  // both stand still: only the entry's numbers change
        enemy->canMove = false;
    }
    Obstacles& Volume(Type type) {
        auto& o = e.CreateObject("Obstacle").AddComponent<Obstacles>();
        o.obstaclesType = type;
        return o;
    }
    // Calls the volume's handler directly and subtracts the readings taken before it. No frame
    // runs in between, so the differences come from the entry alone: a runner going from 7 to 8.5
    // reports a forward gain of 1.5.
    template <class Runner>
    Gain Enter(Runner& r, Type type) {
        float speed = r.forwardMoveSpeed, jump = r.jumpStrength, anim = r.playerAnimator->speed;
        Volume(type).OnTriggerEnter(*r.gameObject().template GetComponent<engine::CapsuleCollider>());
        return {r.forwardMoveSpeed - speed, r.jumpStrength - jump, r.playerAnimator->speed - anim};
    }
};

// Subtracting floats leaves rounding (7.7 - 7 is not exactly 0.7), so the comparison allows 1e-4,
// far below the smallest step of 0.04.
void ExpectStep(Gain actual, Gain expected) {
    EXPECT_NEAR(actual.forward, expected.forward, 1e-4f);
    EXPECT_NEAR(actual.jump, expected.jump, 1e-4f);
    EXPECT_NEAR(actual.animation, expected.animation, 1e-4f);
}

// Only the booster looks at the ground: 1 forward when grounded, the larger step on all three
// numbers when airborne. A pause cancels the other steps but still leaves the booster's 1 forward.
TEST(SpeedStepTest, AnOpponentStepsByTheVolumesOwnNumbers) {
    struct Case {
        const char* name;
        Type type;
        bool grounded, paused;
        Gain gain;
    } cases[] = {
        {"jump over", Type::JumpOver, true, false, {0.5f, 0.5f, 0.04f}},
        {"go under", Type::GoUnder, true, false, {0.5f, 0.5f, 0.04f}},
        {"side booster", Type::SideBooster, true, false, {0.5f, 0.5f, 0.04f}},
        {"vaultable", Type::Vaultable, true, false, {0.5f, 0.5f, 0.04f}},
        {"long slide", Type::LongSlide, true, false, {0.f, 0.f, 0.f}},
        {"booster, grounded", Type::Booster, true, false, {1.f, 0.f, 0.f}},
        {"booster, airborne", Type::Booster, false, false, {3.f, 10.f, 0.1f}},
        {"jump over, paused", Type::JumpOver, true, true, {0.f, 0.f, 0.f}},
        {"side booster, paused", Type::SideBooster, true, true, {0.f, 0.f, 0.f}},
        {"vaultable, paused", Type::Vaultable, true, true, {0.f, 0.f, 0.f}},
        {"booster, airborne, paused", Type::Booster, false, true, {1.f, 0.f, 0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepWorld w;
        w.game->gamePaused = c.paused;
        // Set after the world's start-up frames and with no tick before the entry, so the handler
        // sees this value.
        w.enemy->grounded = c.grounded;
        ExpectStep(w.Enter(*w.enemy, c.type), c.gain);
    }
}

TEST(SpeedStepTest, ThePlayerStepsByTheBaseStepBelowItsCapOnly) {
    struct Case {
        const char* name;
        Type type;
        float aboveDefault;
        bool paused;
        Gain gain;
    } cases[] = {
        {"jump over", Type::JumpOver, 0.f, false, {0.7f, 0.5f, 0.06f}},
        {"go under", Type::GoUnder, 0.f, false, {0.7f, 0.5f, 0.06f}},
        // The speed strip gives the runner who steers onto it more than the base step.
        {"side booster", Type::SideBooster, 0.f, false, {1.5f, 0.5f, 0.1f}},
        {"vaultable", Type::Vaultable, 0.f, false, {0.7f, 0.5f, 0.06f}},
        {"long slide", Type::LongSlide, 0.f, false, {0.7f, 0.5f, 0.06f}},
        {"just below the cap", Type::JumpOver, 3.99f, false, {0.7f, 0.5f, 0.06f}},
        {"at the cap", Type::JumpOver, 4.f, false, {0.f, 0.f, 0.f}},
        {"paused", Type::SideBooster, 0.f, true, {0.f, 0.f, 0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepWorld w;
        w.game->gamePaused = c.paused;
        // Replaces the speed RunnerWorld wrote, since the cap is measured from the runner's
        // default.
        w.runner->forwardMoveSpeed = w.runner->defaultForwardMoveSpeed + c.aboveDefault;
        ExpectStep(w.Enter(*w.runner, c.type), c.gain);
    }
}

}  // namespace
}  // namespace gameplay::testing
