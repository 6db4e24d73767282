/*
 * Runs coroutines and named delayed calls on a component inside a live engine and checks, after a
 * given number of frames, how far they got. Routines append a word to a list as they pass a point
 * and the delayed method bumps a counter, so the control flow can be read from the component.
 * StartCoroutine runs a routine up to its first wait at once; the rest happens while the engine
 * ticks. Frame counts rest on a step of 1/60 s.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

class Host : public Component {
public:
    std::vector<std::string> steps;
    int invoked = 0;

    // A word after a co_await is added when that wait has ended, so the last entry tells where the
    // routine is: "frame" means the game-time wait is running.
    Routine Waits(float gameSeconds, float realSeconds) {
        steps.push_back("start");
        co_await NextFrame{};
        steps.push_back("frame");
        co_await WaitForSeconds{gameSeconds};
        steps.push_back("game");
        co_await WaitForSecondsRealtime{realSeconds};
        steps.push_back("real");
    }
    Routine Child() {
        steps.push_back("child");
        co_await NextFrame{};
        steps.push_back("child-end");
    }
    Routine Parent() {
        steps.push_back("parent");
        co_await Child();
        steps.push_back("parent-end");
    }
    Routine Forever() {
        for (;;) {
            steps.push_back("tick");
            co_await NextFrame{};
        }
    }
    // The wait comes first so that the exception leaves the routine during a Tick and not inside
    // StartCoroutine.
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
    void Ping() { ++invoked; }
    // Invoke finds its method by the names in this table. The table is static because the returned
    // span does not own the entries and must stay valid after the call.
    std::span<const MethodEntry> InvokableMethods() const override {
        static constexpr MethodEntry table[] = {Method<&Host::Ping>("Ping")};
        return table;
    }
};

// Members are built in this order: the object needs the engine and the host needs the object, so
// they cannot be reordered.
struct RoutineTest : ::testing::Test {
    Engine engine;
    GameObject& object = engine.CreateObject("host");
    Host& host = object.AddComponent<Host>();
};

TEST_F(RoutineTest, StartRunsToFirstWaitThenResumesOnLaterFrames) {
    host.StartCoroutine(host.Waits(0.1f, 0.1f));
    EXPECT_EQ(host.steps, (std::vector<std::string>{"start"}));
    engine.Tick();
    EXPECT_EQ(host.steps.back(), "frame");
    engine.RunFrames(5);
    EXPECT_EQ(host.steps.back(), "frame") << "0.1 s is six frames at 1/60";
    engine.RunFrames(1);
    EXPECT_EQ(host.steps.back(), "game");
    // The real-time wait starts once the game-time one has ended; 0.1 s is about six frames, and
    // the seventh leaves room for rounding.
    engine.RunFrames(7);
    EXPECT_EQ(host.steps.back(), "real");
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    host.StartCoroutine(host.Parent());
    EXPECT_EQ(host.steps, (std::vector<std::string>{"parent", "child"}));
    engine.Tick();
    EXPECT_EQ(host.steps, (std::vector<std::string>{"parent", "child", "child-end", "parent-end"}));
}

TEST_F(RoutineTest, DeactivationStopsRoutinesForGoodButNotDelayedCalls) {
    host.StartCoroutine(host.Forever());
    host.Invoke("Ping", 0.05f);
    engine.Tick();
    object.SetActive(false);
    // Taken after the deactivation: two ticks are recorded, one from the start and one from the
    // frame. The 0.05 s call, about three frames long, falls due within the ten inactive frames.
    size_t before = host.steps.size();
    engine.RunFrames(10);
    object.SetActive(true);
    engine.RunFrames(3);
    EXPECT_EQ(host.steps.size(), before) << "a stopped routine never resumes";
    EXPECT_EQ(host.invoked, 1) << "delayed calls keep counting while inactive";
}

TEST_F(RoutineTest, DestroyStopsRoutinesAndDelayedCalls) {
    host.StartCoroutine(host.Forever());
    host.Invoke("Ping", 0.05f);
    Handle<Host> h(&host);
    engine.Destroy(object);
    // From here on host refers into a destroyed object, so the checks go through the handle and
    // the engine's count.
    engine.RunFrames(10);
    EXPECT_FALSE(h);
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameTimeButNotRealTime) {
    struct Counter : Component {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    auto& counter = object.AddComponent<Counter>();
    Host& gameWait = engine.CreateObject("g").AddComponent<Host>();
    Host& realWait = engine.CreateObject("r").AddComponent<Host>();
    engine.Tick();
    engine.SetTimeScale(0.f);
    int fixedBefore = counter.fixed;
    // The Host comes in as a parameter, not as a capture: parameters are kept in the coroutine
    // frame, while this temporary lambda and its captures would be gone by the time the routine
    // resumes.
    gameWait.StartCoroutine([](Host& h) -> Routine {
        co_await WaitForSeconds{0.1f};
        h.steps.push_back("game");
    }(gameWait));
    realWait.StartCoroutine([](Host& h) -> Routine {
        co_await WaitForSecondsRealtime{0.1f};
        h.steps.push_back("real");
    }(realWait));
    host.Invoke("Ping", 0.01f);
    // Sixty frames are a second of real time, ten times the real wait, yet no game time passes:
    // the 0.01 s call, due within one frame at scale 1, stays pending.
    engine.RunFrames(60);
    EXPECT_EQ(counter.fixed, fixedBefore) << "no fixed steps at time scale 0";
    EXPECT_TRUE(gameWait.steps.empty());
    EXPECT_EQ(realWait.steps, (std::vector<std::string>{"real"}));
    EXPECT_EQ(host.invoked, 0);
    engine.SetTimeScale(1.f);
    engine.RunFrames(7);
    EXPECT_EQ(gameWait.steps, (std::vector<std::string>{"game"}));
    EXPECT_EQ(host.invoked, 1);
}

TEST_F(RoutineTest, StopCoroutineAndThrowingRoutinesEndCleanly) {
    LogCapture log;
    Coroutine c = host.StartCoroutine(host.Forever());
    host.StartCoroutine(host.Throws());
    engine.Tick();
    host.StopCoroutine(c);
    size_t before = host.steps.size();
    engine.RunFrames(3);
    EXPECT_EQ(host.steps.size(), before);
    EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectLogsAndDoesNothing) {
    LogCapture log;
    object.SetActive(false);
    host.StartCoroutine(host.Forever());
    EXPECT_TRUE(host.steps.empty());
    EXPECT_TRUE(log.Contains("inactive"));
}

TEST_F(RoutineTest, DelayedCallsByNameCancelAndReportUnknownNames) {
    LogCapture log;
    host.Invoke("Ping", 0.1f);
    EXPECT_TRUE(host.IsInvoking("Ping"));
    host.CancelInvoke("Ping");
    EXPECT_FALSE(host.IsInvoking("Ping"));
    engine.RunFrames(10);
    EXPECT_EQ(host.invoked, 0);
    host.Invoke("Nope", 0.f);
    // The unknown name is reported by Invoke itself, before another frame has run.
    EXPECT_TRUE(log.Contains("Nope"));
    host.InvokeRepeating("Ping", 0.f, 0.05f);
    engine.RunFrames(12);  // 0.2 s: at 0, 0.05, 0.1, 0.15, 0.2
    // The fifth call falls on the very edge of the twelfth frame, where rounding decides, so four
    // or five are accepted.
    EXPECT_GE(host.invoked, 4);
    EXPECT_LE(host.invoked, 5);
}

TEST_F(RoutineTest, WaitUntilIsTestedOncePerFrame) {
    int tests = 0;
    bool open = false;
    host.StartCoroutine([](Host& h, int& tests, bool& open) -> Routine {
        // Capturing by reference works here because the parameters live in the coroutine frame,
        // and the test's own variables they refer to outlast the wait.
        co_await WaitUntil{[&] {
            ++tests;
            return open;
        }};
        h.steps.push_back("open");
    }(host, tests, open));
    engine.RunFrames(3);
    // Three frames give three tests, so StartCoroutine does not test the condition itself.
    EXPECT_EQ(tests, 3);
    open = true;
    engine.Tick();
    EXPECT_EQ(host.steps, (std::vector<std::string>{"open"}));
}

// A routine's id stops that routine only: once it has ended, its id stops nothing, not even a
// routine started later in its place.
TEST_F(RoutineTest, TheIdOfAnEndedRoutineStopsNothing) {
    Coroutine ended = host.StartCoroutine(host.Child());
    engine.Tick();
    ASSERT_EQ(host.steps, (std::vector<std::string>{"child", "child-end"}));
    host.StartCoroutine(host.Forever());
    host.StopCoroutine(ended);
    engine.RunFrames(3);
    // One tick at the start and one for each of the three frames; had the old id stopped the new
    // routine, there would be just one.
    EXPECT_EQ(std::count(host.steps.begin(), host.steps.end(), "tick"), 4);
}

// More routines at once than the engine keeps ready all run.
TEST_F(RoutineTest, ManyRoutinesAtOnceAllResume) {
    for (int k = 0; k < 300; ++k) host.StartCoroutine(host.Child());
    engine.Tick();
    EXPECT_EQ(std::count(host.steps.begin(), host.steps.end(), "child-end"), 300);
}

// Delayed calls belong to their component and their name: cancelling or asking about one leaves
// the others alone; asking with no name means any of the component's own.
TEST_F(RoutineTest, CancellingAndAskingAboutDelayedCallsKeepsToTheComponentAndTheName) {
    struct Two : Component {
        int a = 0, b = 0;
        void A() { ++a; }
        void B() { ++b; }
        std::span<const MethodEntry> InvokableMethods() const override {
            static constexpr MethodEntry table[] = {Method<&Two::A>("A"), Method<&Two::B>("B")};
            return table;
        }
    };
    Two& mine = engine.CreateObject("mine").AddComponent<Two>();
    Two& other = engine.CreateObject("other").AddComponent<Two>();
    EXPECT_FALSE(mine.IsInvoking());
    mine.Invoke("A", 0.1f);
    mine.Invoke("B", 0.1f);
    other.Invoke("A", 0.1f);
    other.Invoke("B", 0.1f);
    mine.CancelInvoke("A");
    EXPECT_FALSE(mine.IsInvoking("A"));
    EXPECT_TRUE(mine.IsInvoking("B"));
    EXPECT_TRUE(mine.IsInvoking());
    EXPECT_TRUE(other.IsInvoking("A"));
    other.CancelInvoke();
    EXPECT_FALSE(other.IsInvoking());
    EXPECT_FALSE(other.IsInvoking("B"));
    EXPECT_TRUE(mine.IsInvoking("B"));
    // Twice the delay, so a call that was not cancelled has fired. That leaves B of mine, and once
    // fired a single call no longer counts as pending.
    engine.RunSeconds(0.2f);
    EXPECT_EQ(mine.a, 0);
    EXPECT_EQ(mine.b, 1);
    EXPECT_EQ(other.a + other.b, 0);
    EXPECT_FALSE(mine.IsInvoking());
}

// Stopping a routine, or deactivating its object, ends its frame at once: what the routine holds
// is released then, not at the engine's end.
TEST_F(RoutineTest, AStoppedRoutineReleasesWhatItHolds) {
    auto held = std::make_shared<int>(0);
    auto holds = [](std::shared_ptr<int> keep) -> Routine {
        for (;;) {
            ++*keep;
            co_await NextFrame{};
        }
    };
    Coroutine c = host.StartCoroutine(holds(held));
    host.StartCoroutine(holds(held));
    engine.Tick();
    // Two routines made two passes each, one at the start and one in the Tick. The owners are this
    // variable and the copy in each of the two frames, so stopping one routine leaves 2 and the
    // deactivation leaves 1.
    EXPECT_EQ(*held, 4);
    EXPECT_EQ(held.use_count(), 3);
    host.StopCoroutine(c);
    EXPECT_EQ(held.use_count(), 2);
    object.SetActive(false);
    EXPECT_EQ(held.use_count(), 1);
    engine.RunFrames(2);
    EXPECT_EQ(*held, 4);
}

TEST_F(RoutineTest, AnAssignedRoutineIsTheOneThatRuns) {
    Routine r = host.Child();
    r = host.Parent();
    host.StartCoroutine(std::move(r));
    // A Routine runs nothing until it is started: the replaced one leaves no entry, and the single
    // "child" comes from Parent awaiting its own.
    EXPECT_EQ(host.steps, (std::vector<std::string>{"parent", "child"}));
}

}  // namespace
