/*
 * Runs Animators inside a real Engine and checks the state they are in, their parameters and what
 * their clips do to a panel. Play and SetController take effect at once, while a trigger is only
 * acted on when the engine ticks, so the tests tick between setting one and looking at the state.
 * Most tests share one small controller with Idle, Run and Jump; the last uses the built-in
 * UiPanel controller.
 */
#include "engine/present/Animator.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/present/CanvasGroup.h"
#include "engine/present/RectTransform.h"

using namespace engine;

namespace {

// Checked at compile time, which also proves that the hash can be used in constants such as
// kGrounded below.
static_assert(Animator::StringToHash("Grounded") == Animator::StringToHash("Grounded"));
static_assert(Animator::StringToHash("Grounded") != Animator::StringToHash("Jump"));

// Idle is added first and is where the animator starts. Jump is the only state given a length and
// an exit, so it leaves for Run by itself.
std::shared_ptr<const AnimatorController> RunnerController() {
    AnimatorController c("Runner");
    c.AddBool("Grounded", true).AddFloat("RunVal").AddInt("AnimationID").AddBool("CanRun");
    c.AddState("Idle").AddState("Run");
    AnimatorState jump;
    jump.name = "Jump";
    jump.length = 0.5f;
    jump.exitState = "Run";
    c.AddState(jump);
    // The arguments are the trigger, the target and then the source state; here trigger and target
    // share a name.
    c.AddTransition("Jump", "Jump", "Run");  // only from Run
    c.AddTransition("Slide", "Run");         // from any state
    return std::make_shared<const AnimatorController>(std::move(c));
}

struct AnimatorTest : ::testing::Test {
    // Declared before animator, whose initializer creates an object in it.
    Engine engine;
    Animator& animator = engine.CreateObject("model").AddComponent<Animator>();
};

TEST_F(AnimatorTest, ParametersByNameAndHashAndUnknownOnesWarnOnce) {
    animator.SetController(RunnerController());
    constexpr int kGrounded = Animator::StringToHash("Grounded");
    EXPECT_TRUE(animator.GetBool(kGrounded));  // the controller's default
    animator.SetBool("Grounded", false);
    EXPECT_FALSE(animator.GetBool(kGrounded));
    animator.SetFloat(Animator::StringToHash("RunVal"), 0.75f);
    EXPECT_EQ(animator.GetFloat("RunVal"), 0.75f);
    animator.SetInteger("AnimationID", 3);
    EXPECT_EQ(animator.GetInteger(Animator::StringToHash("AnimationID")), 3);

    LogCapture log;
    EXPECT_FALSE(animator.GetBool("NotMainMenu"));
    EXPECT_FALSE(animator.GetBool("NotMainMenu"));
    animator.SetBool("NotMainMenu", true);
    EXPECT_EQ(animator.GetFloat(Animator::StringToHash("Missing")), 0.f);
    EXPECT_EQ(animator.GetFloat("Grounded"), 0.f);  // wrong type
    EXPECT_EQ(log.Count("'NotMainMenu' does not exist"), 1u);
    // One each for NotMainMenu, the missing hash and Grounded read as a float. The three
    // NotMainMenu calls, two reads and a write, share a single warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
}

TEST_F(AnimatorTest, TriggerWaitsForATransitionThatConsumesIt) {
    animator.SetController(RunnerController());
    engine.Tick();
    EXPECT_TRUE(animator.IsInState(0, "Idle"));

    animator.SetTrigger("Jump");  // Idle has no Jump transition: the trigger stays set
    engine.RunFrames(3);
    EXPECT_TRUE(animator.IsInState(0, "Idle"));
    EXPECT_TRUE(animator.IsTriggerSet("Jump"));

    // Switches without a tick. The waiting trigger now has a transition it can use.
    animator.Play("Run");
    EXPECT_TRUE(animator.IsInState(0, "Run"));
    engine.Tick();  // now it fires and is used up
    EXPECT_TRUE(animator.IsInState(0, "Jump"));
    EXPECT_FALSE(animator.IsTriggerSet("Jump"));

    engine.RunSeconds(0.55f);  // Jump lasts 0.5 s, then exits to Run
    EXPECT_TRUE(animator.IsInState(0, "Run"));
    engine.Tick();
    EXPECT_TRUE(animator.IsInState(0, "Run"));  // no second jump

    animator.SetTrigger(Animator::StringToHash("Slide"));
    // Cleared before any tick has seen it, so Jump is the only trigger left to fire.
    animator.ResetTrigger("Slide");
    animator.SetTrigger("Jump");
    engine.Tick();
    EXPECT_TRUE(animator.IsInState(0, "Jump"));
}

TEST_F(AnimatorTest, SpeedScalesStateTime) {
    animator.SetController(RunnerController());
    animator.Play("Jump");
    animator.speed = 0.5f;
    engine.RunSeconds(0.6f);  // 0.3 s of animation time: still jumping
    EXPECT_TRUE(animator.IsInState(0, "Jump"));
    // 0.3 s of a 0.5 s state is 0.6; the tolerance leaves room for whole frames.
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 0.05f);
    // At speed zero a full second adds nothing, so Jump stays short of its end.
    animator.speed = 0.f;
    engine.RunSeconds(1.f);
    EXPECT_TRUE(animator.IsInState(0, "Jump"));
    animator.speed = 2.f;
    // 0.15 s at double speed adds 0.3 s to the 0.3 s already played, and 0.6 s is past the 0.5 s
    // length.
    engine.RunSeconds(0.15f);
    EXPECT_TRUE(animator.IsInState(0, "Run"));
}

TEST_F(AnimatorTest, SwappingTheControllerResetsStatesAndParameters) {
    animator.SetController(RunnerController());
    animator.Play("Run");
    animator.SetTrigger("Slide");
    // Keeps the first controller so that the same object can be put back later.
    auto runner = animator.runtimeAnimatorController();

    AnimatorController menu("Menu");
    menu.AddInt("AnimationID").AddState("Dance");
    animator.SetController(menu);
    EXPECT_TRUE(animator.IsInState(0, "Dance"));
    EXPECT_FALSE(animator.HasParameter("Grounded"));
    animator.SetInteger("AnimationID", 4);
    EXPECT_EQ(animator.GetInteger("AnimationID"), 4);

    // Putting the same controller back starts afresh: the Run state and the Slide trigger set
    // before the swap are gone.
    animator.SetController(runner);
    EXPECT_TRUE(animator.IsInState(0, "Idle"));
    EXPECT_FALSE(animator.IsTriggerSet("Slide"));
    EXPECT_TRUE(animator.GetBool("Grounded"));
}

TEST_F(AnimatorTest, BrokenControllerLogsAndKeepsWorking) {
    AnimatorController c("Broken");
    c.AddState("A").AddTransition("Go", "Nowhere");
    LogCapture log;
    animator.SetController(c);
    EXPECT_TRUE(log.Contains("unknown state 'Nowhere'"));
    animator.SetTrigger("Go");
    // The transition to the unknown state was reported when the controller was set; firing its
    // trigger leaves the animator in A.
    engine.Tick();
    EXPECT_TRUE(animator.IsInState(0, "A"));
    animator.Play("Nowhere");
    EXPECT_TRUE(log.Contains("state 'Nowhere' could not be found"));
}

TEST(UiAnimatorTest, OutClipFinishesHiddenAndInBringsThePanelBack) {
    Engine engine;
    GameObject& panel = engine.CreateObject("pauseMenu");
    auto& rect = panel.AddComponent<RectTransform>();
    // A position off the origin shows that the move clips work relative to where the panel rests.
    rect.anchoredPosition = {10.f, 20.f};
    auto& group = panel.AddComponent<CanvasGroup>();
    auto& animator = panel.AddComponent<Animator>();
    animator.SetController(AnimatorController::UiPanel());
    engine.Tick();

    animator.SetTrigger("Out");
    engine.Tick();
    EXPECT_TRUE(animator.IsInState(0, "Out"));
    // After a single tick the fade has barely begun.
    EXPECT_GT(group.alpha, 0.5f);
    engine.RunSeconds(0.2f);  // the clip is shorter than a window's 0.2 s closing delay
    // The state has no exit, so it stays in Out past its end and holds the last values: alpha 0
    // and scale 0.6.
    EXPECT_GE(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.f);
    EXPECT_EQ(group.alpha, 0.f);
    EXPECT_NEAR(panel.transform().localScale().x, 0.6f, 1e-6f);

    animator.SetTrigger("In");
    engine.RunSeconds(0.3f);
    EXPECT_EQ(group.alpha, 1.f);
    EXPECT_EQ(panel.transform().localScale().x, 1.f);

    animator.SetTrigger("MoveOut");
    engine.RunSeconds(0.4f);
    // Moved left by 1920 from its own x of 10; y is untouched.
    EXPECT_EQ(rect.anchoredPosition, Vec2(10.f - 1920.f, 20.f));
    animator.SetTrigger("MoveIn");
    engine.RunSeconds(0.4f);
    // Back at the resting position exactly, with no drift from the round trip.
    EXPECT_EQ(rect.anchoredPosition, Vec2(10.f, 20.f));

    // A window closed after "Out" opens at rest: enabling resets the animator to Idle.
    animator.SetTrigger("Out");
    engine.RunSeconds(0.2f);
    // The panel is hidden at alpha 0 here; without the reset on enabling it would come back
    // invisible.
    panel.SetActive(false);
    panel.SetActive(true);
    EXPECT_TRUE(animator.IsInState(0, "Idle"));
    EXPECT_EQ(group.alpha, 1.f);
}

}  // namespace
