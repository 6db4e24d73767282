// The frame's promises: the order of its steps, the time each step sees, delayed destruction,
// waits that never resume in the frame they began in, and application events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Writes every step it sees into a shared log, with the delta time a fixed step sees.
class Stepper : public Component {
public:
    explicit Stepper(std::vector<std::string>& log) : log(log) {}
    std::vector<std::string>& log;
    float fixedDelta = -1, updateDelta = -1;
    bool startWaitsInUpdate = false;
    int pauses = 0, focuses = 0;

    void FixedUpdate() override {
        log.push_back("FixedUpdate");
        fixedDelta = engine().deltaTime();
    }
    void Update() override {
        log.push_back("Update");
        updateDelta = engine().deltaTime();
        if (startWaitsInUpdate) {
            startWaitsInUpdate = false;
            StartCoroutine(WaitsZero());
            Invoke("Called", 0.01f);
        }
    }
    void LateUpdate() override { log.push_back("LateUpdate"); }
    void OnGUI() override { log.push_back("OnGUI"); }
    void OnApplicationPause(bool) override { ++pauses; }
    void OnApplicationFocus(bool) override { ++focuses; }
    void Called() { log.push_back("Invoke"); }
    Routine WaitsZero() {
        co_await WaitForSeconds{0.f};
        log.push_back("Routine");
    }
    std::span<const MethodEntry> InvokableMethods() const override {
        static constexpr MethodEntry table[] = {Method<&Stepper::Called>("Called")};
        return table;
    }
};

struct LoggingSystem : EngineSystem {
    explicit LoggingSystem(std::vector<std::string>& log) : log(log) {}
    std::vector<std::string>& log;
    void FixedStep(float) override { log.push_back("FixedStep"); }
    void Render() override { log.push_back("Render"); }
};

class Doomed : public Component {
public:
    explicit Doomed(std::vector<std::string>& log) : log(log) {}
    std::vector<std::string>& log;
    void OnDestroy() override { log.push_back("OnDestroy"); }
};

EngineOptions OneStepPerFrame() {
    EngineOptions o;
    o.frameDt = 0.02;
    return o;
}

TEST(FrameContractTest, StepsRunInTheFramesOrder) {
    std::vector<std::string> log, quiet;
    Engine e(OneStepPerFrame());
    e.AddSystem(std::make_unique<LoggingSystem>(log));
    auto& stepper = e.CreateObject("stepper").AddComponent<Stepper>(log);
    auto& disabled = e.CreateObject("disabled").AddComponent<Stepper>(quiet);
    GameObject& doomed = e.CreateObject("doomed");
    doomed.AddComponent<Doomed>(log);
    e.Tick();  // starts
    disabled.SetEnabled(false);
    stepper.startWaitsInUpdate = true;
    log.clear();
    quiet.clear();
    // A wait of zero started in Update resumes in the next frame, never in this one; the delayed
    // call made beside it falls due in the next frame too, and runs before it.
    e.Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"FixedUpdate", "FixedStep", "Update", "LateUpdate", "OnGUI",
                                             "Render"}));
    log.clear();
    e.Destroy(doomed);
    e.Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"FixedUpdate", "FixedStep", "Update", "Invoke", "Routine",
                                             "LateUpdate", "OnGUI", "Render", "OnDestroy"}));
    EXPECT_TRUE(quiet.empty()) << "a disabled component gets no step";
}

TEST(FrameContractTest, AFixedStepSeesTheFixedTimeAndALongFrameIsCapped) {
    std::vector<std::string> log;
    Engine e(OneStepPerFrame());
    auto& stepper = e.CreateObject("stepper").AddComponent<Stepper>(log);
    e.fixedDeltaTime = 0.01f;
    e.RunFrames(2);
    EXPECT_FLOAT_EQ(stepper.fixedDelta, 0.01f);
    EXPECT_FLOAT_EQ(stepper.updateDelta, 0.02f);

    double before = e.time();
    e.SetTimeScale(0.5f);
    e.Tick(2.0);  // a two-second hitch counts as maximumDeltaTime of game time, scaled
    EXPECT_NEAR(stepper.updateDelta, e.maximumDeltaTime * 0.5f, 1e-6f);
    EXPECT_NEAR(e.time() - before, e.maximumDeltaTime * 0.5, 1e-6);
    EXPECT_FLOAT_EQ(e.unscaledDeltaTime(), 2.f);
}

TEST(FrameContractTest, ADelayedDestroyWaitsForItsGameTime) {
    std::vector<std::string> log;
    Engine e(OneStepPerFrame());
    GameObject& doomed = e.CreateObject("doomed");
    doomed.AddComponent<Doomed>(log);
    Handle<GameObject> handle(&doomed);
    e.SetTimeScale(0.5f);
    e.RunFrames(50);          // game time now lags real time by half a second
    e.Destroy(doomed, 0.5f);  // half a second of game time: one real second
    e.RunFrames(45);
    EXPECT_TRUE(handle);
    EXPECT_TRUE(log.empty());
    e.RunFrames(10);
    EXPECT_FALSE(handle);
    EXPECT_EQ(log, std::vector<std::string>{"OnDestroy"});
}

class Waiter : public Component {
public:
    bool flag = true;
    std::vector<std::string> steps;
    Routine WhileFlag() {
        co_await WaitWhile{[this] { return flag; }};
        steps.push_back("while");
    }
    Routine UntilFlag() {
        co_await WaitUntil{[this] { return !flag; }};
        steps.push_back("until");
    }
    void A() { steps.push_back("A"); }
    void B() { steps.push_back("B"); }
    void C() { steps.push_back("C"); }
    std::span<const MethodEntry> InvokableMethods() const override {
        static constexpr MethodEntry table[] = {Method<&Waiter::A>("A"), Method<&Waiter::B>("B"),
                                                Method<&Waiter::C>("C")};
        return table;
    }
};

TEST(FrameContractTest, WaitWhileEndsWhenItsConditionTurnsFalse) {
    Engine e;
    auto& w = e.CreateObject("waiter").AddComponent<Waiter>();
    w.StartCoroutine(w.WhileFlag());
    w.StartCoroutine(w.UntilFlag());
    e.RunFrames(5);
    EXPECT_TRUE(w.steps.empty());
    w.flag = false;
    e.Tick();
    EXPECT_EQ(w.steps, (std::vector<std::string>{"while", "until"}));
}

TEST(FrameContractTest, DelayedCallsDueTogetherRunInTheOrderTheyWereMade) {
    Engine e;
    auto& w = e.CreateObject("waiter").AddComponent<Waiter>();
    w.Invoke("B", 0.1f);
    w.Invoke("C", 0.05f);
    w.Invoke("A", 0.1f);
    e.RunSeconds(0.2f);
    EXPECT_EQ(w.steps, (std::vector<std::string>{"C", "B", "A"}));
}

TEST(FrameContractTest, PauseAndFocusReachOnlyActiveEnabledComponentsInTheNextFrame) {
    std::vector<std::string> log;
    Engine e(OneStepPerFrame());
    auto& awake = e.CreateObject("awake").AddComponent<Stepper>(log);
    auto& disabled = e.CreateObject("disabled").AddComponent<Stepper>(log);
    disabled.SetEnabled(false);
    GameObject& inactive = e.CreateObject("inactive");
    auto& hidden = inactive.AddComponent<Stepper>(log);
    inactive.SetActive(false);
    e.Tick();
    e.QueueApplicationPause(true);
    e.QueueApplicationFocus(false);
    EXPECT_EQ(awake.pauses, 0);  // queued until the next frame
    EXPECT_FALSE(e.applicationPaused());
    e.Tick();
    EXPECT_EQ(awake.pauses, 1);
    EXPECT_EQ(awake.focuses, 1);
    EXPECT_TRUE(e.applicationPaused());
    EXPECT_FALSE(e.applicationFocused());
    for (Stepper* s : {&disabled, &hidden}) {
        EXPECT_EQ(s->pauses, 0);
        EXPECT_EQ(s->focuses, 0);
    }
}

// Headless, every real-time service added settles once a frame to the frame's real time; one
// added twice settles once, and one removed no more.
struct Settler : RealtimeService {
    std::vector<double> settled;
    void SettleUntil(double realtime) override { settled.push_back(realtime); }
};

TEST(FrameContractTest, RealtimeServicesSettleEachFrameUntilRemoved) {
    Engine e(OneStepPerFrame());
    Settler first, second;
    e.AddRealtimeService(&first);
    e.AddRealtimeService(&first);
    e.AddRealtimeService(&second);
    e.Tick();
    ASSERT_EQ(first.settled.size(), 1u);
    EXPECT_DOUBLE_EQ(first.settled[0], e.realtimeSinceStartup());
    EXPECT_EQ(second.settled.size(), 1u);
    e.RemoveRealtimeService(&first);
    e.Tick();
    EXPECT_EQ(first.settled.size(), 1u);
    EXPECT_EQ(second.settled.size(), 2u);
}

// Game time per frame as callers see it: the real frame time, capped at a third of a second and
// scaled; 50 fixed steps to a second of game time.
TEST(FrameContractTest, GameTimeFollowsTheFrameTimeCappedAtAThirdOfASecond) {
    struct Case {
        double realDt;
        float scale;
        float gameDt;
    } cases[] = {
        {0.01, 1.f, 0.01f},     {0.25, 1.f, 0.25f},      {1.0 / 3.0, 1.f, 0.3333333f},
        {2.0, 1.f, 0.3333333f}, {2.0, 0.5f, 0.1666667f}, {0.1, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.realDt);
        Engine e;
        e.SetTimeScale(c.scale);
        e.Tick(c.realDt);
        EXPECT_NEAR(e.deltaTime(), c.gameDt, 1e-6f);
        EXPECT_NEAR(e.time(), c.gameDt, 1e-6);
        EXPECT_NEAR(e.unscaledTime(), c.realDt, 1e-9);
    }
    std::vector<std::string> log;
    Engine e;  // 60 frames a second
    e.CreateObject("stepper").AddComponent<Stepper>(log);
    e.RunFrames(60);
    EXPECT_EQ(std::count(log.begin(), log.end(), "FixedUpdate"), 50);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Update"), 60);
}

// A frame with no fixed step (shorter than fixedDeltaTime) shows the frame's own delta time,
// from the very first frame on.
TEST(FrameContractTest, AFrameWithoutAFixedStepSeesItsOwnDeltaTime) {
    std::vector<std::string> log;
    EngineOptions o;
    o.frameDt = 0.005;
    Engine e(o);
    EXPECT_FALSE(e.inFixedStep());
    auto& stepper = e.CreateObject("stepper").AddComponent<Stepper>(log);
    e.Tick();
    EXPECT_EQ(std::count(log.begin(), log.end(), "FixedUpdate"), 0);
    EXPECT_FLOAT_EQ(stepper.updateDelta, 0.005f);
    EXPECT_FALSE(e.inFixedStep());
}

TEST(FrameContractTest, ATimeScaleOutsideZeroAndAboveIsRefusedWithAWarning) {
    struct Case {
        float asked, kept;
        bool warns;
    } cases[] = {
        {0.f, 0.f, false}, {0.3f, 0.3f, false},   {1.f, 1.f, false},
        {4.f, 4.f, false}, {-0.f, 0.f, false},    {-0.5f, 0.f, true},
        {NAN, 0.f, true},  {INFINITY, 0.f, true}, {-INFINITY, 0.f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        LogCapture log;
        Engine e;
        e.SetTimeScale(0.7f);
        e.SetTimeScale(c.asked);
        EXPECT_EQ(e.timeScale(), c.kept);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warns ? 1u : 0u);
    }
}

// A game that holds time at zero would never reach RunSeconds' target: it gives up after ten
// times the asked seconds plus a minute of real time.
TEST(FrameContractTest, RunSecondsGivesUpAfterAmpleRealTimeWhenTimeStands) {
    Engine e;
    e.SetTimeScale(0.f);
    e.RunSeconds(2.f);
    EXPECT_EQ(e.time(), 0.0);
    EXPECT_NEAR(e.unscaledTime(), 80.0, 0.02);
    e.SetTimeScale(1.f);
    long long before = e.frameCount();
    e.RunSeconds(0.5f);
    EXPECT_EQ(e.frameCount() - before, 30);
    EXPECT_NEAR(e.time(), 0.5, 1e-6);
}

// The engine running now, and none once it is gone; a second engine replaces the first, and the
// first going leaves the second current. A fresh engine is focused and not paused.
TEST(FrameContractTest, TheCurrentEngineIsTheLastMadeUntilItGoes) {
    ASSERT_FALSE(Engine::HasCurrent());
    auto first = std::make_unique<Engine>();
    EXPECT_EQ(&Engine::Current(), first.get());
    EXPECT_TRUE(first->applicationFocused());
    EXPECT_FALSE(first->applicationPaused());
    LogCapture log;
    auto second = std::make_unique<Engine>();
    EXPECT_EQ(&Engine::Current(), second.get());
    EXPECT_TRUE(log.Contains("replaces"));
    first.reset();
    ASSERT_TRUE(Engine::HasCurrent());
    EXPECT_EQ(&Engine::Current(), second.get());
    second.reset();
    EXPECT_FALSE(Engine::HasCurrent());
}

// While the engine goes, a system's teardown looking up another finds only the systems still
// there, never an answer kept from before.
TEST(FrameContractTest, ASystemsTeardownDoesNotFindSystemsAlreadyGone) {
    struct Early : EngineSystem {};
    struct Late : EngineSystem {
        explicit Late(bool& found) : found(found) {}
        bool& found;
        ~Late() override { found = Engine::Current().GetSystem<Early>() != nullptr; }
    };
    bool found = true;
    {
        Engine e;
        e.AddSystem(std::make_unique<Early>());
        e.AddSystem(std::make_unique<Late>(found));
        ASSERT_NE(e.GetSystem<Early>(), nullptr);  // kept for later lookups
    }
    EXPECT_FALSE(found);
}

}  // namespace
