// The game suspended under a screen cover (a full-screen ad), as a phone pauses the game's activity
// under the ad's own: what runs and what stands still, the order of the application events, the
// input the cover takes, and a game that resumes exactly where it stood however long the cover was up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/present/Canvas.h"
#include "engine/present/EventSystem.h"
#include "engine/present/Image.h"
#include "engine/present/RectTransform.h"

using namespace engine;

namespace {

// A cover the test puts up and takes down; it keeps what input it was given.
struct TestCover : ScreenCover {
    bool up = false;
    std::vector<PointerEvent> pointers;
    std::vector<Key> keys;
    bool CoversGame() override { return up; }
    void TakeInput(const Input& input) override {
        pointers.insert(pointers.end(), input.pointerEvents().begin(), input.pointerEvents().end());
        for (Key k : {Key::Back, Key::Submit, Key::Left})
            if (input.GetKeyDown(k)) keys.push_back(k);
    }
};

// The game: a body moved by its fixed steps, a timer counted in Update, a routine and a delayed
// call on game time, and a log of every hook that runs.
struct Game : Component {
    std::vector<std::string>* log = nullptr;
    float position = 0.f, speed = 1.f, timer = 0.f;
    int routineSteps = 0, invokes = 0;
    std::vector<std::string> appEvents;

    void Start() override {
        StartCoroutine(Ticker());
        InvokeRepeating("Pulse", 0.5f, 0.5f);
    }
    void FixedUpdate() override {
        log->push_back("FixedUpdate");
        speed += 0.1f * engine().deltaTime();
        position += speed * engine().deltaTime();
    }
    void Update() override {
        log->push_back("Update");
        timer += engine().deltaTime();
    }
    void LateUpdate() override { log->push_back("LateUpdate"); }
    void OnGUI() override { log->push_back("OnGUI"); }
    void OnApplicationPause(bool paused) override { appEvents.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { appEvents.push_back(focused ? "focus" : "blur"); }
    void Pulse() { ++invokes; }
    std::span<const MethodEntry> InvokableMethods() const override {
        static constexpr MethodEntry table[] = {Method<&Game::Pulse>("Pulse")};
        return table;
    }
    Routine Ticker() {
        for (;;) {
            co_await WaitForSeconds{0.25f};
            ++routineSteps;
        }
    }
};

// The ad overlay: its OnGUI goes on under the cover.
struct Overlay : Component {
    std::vector<std::string>* log = nullptr;
    void OnGUI() override { log->push_back("Overlay.OnGUI"); }
    bool drawsOverScreenCover() const override { return true; }
};

struct LoggingSystem : EngineSystem {
    explicit LoggingSystem(std::vector<std::string>& log) : log(log) {}
    std::vector<std::string>& log;
    void PlatformEvents() override { log.push_back("PlatformEvents"); }
    void CoveredFrame() override { log.push_back("CoveredFrame"); }
    void Resumed() override { log.push_back("Resumed"); }
    void FixedStep(float) override { log.push_back("FixedStep"); }
    void Render() override { log.push_back("Render"); }
};

struct SuspensionTest : ::testing::Test {
    static EngineOptions Options() {
        EngineOptions o;
        o.frameDt = 0.02;  // one fixed step per frame
        return o;
    }
    std::vector<std::string> log;
    Engine engine{Options()};
    TestCover cover;
    Game* game = nullptr;
    Overlay* overlay = nullptr;

    void SetUp() override {
        engine.AddScreenCover(&cover);
        engine.AddSystem(std::make_unique<LoggingSystem>(log));
        game = &engine.CreateObject("game").AddComponent<Game>();
        game->log = &log;
        overlay = &engine.CreateObject("overlay").AddComponent<Overlay>();
        overlay->log = &log;
        engine.RunFrames(10);
    }
    void TearDown() override { engine.RemoveScreenCover(&cover); }
};

TEST_F(SuspensionTest, UnderACoverOnlyInputPresentationAndTheRealClockGoOn) {
    const double time = engine.time(), real = engine.realtimeSinceStartup(), unscaled = engine.unscaledTime();
    const long long frames = engine.frameCount();
    const float position = game->position, timer = game->timer;
    const int steps = game->routineSteps, invokes = game->invokes;
    bool posted = false;
    GameObject& doomed = engine.CreateObject("doomed");
    engine.Destroy(doomed);  // deferred to step 7, which does not run under the cover
    const size_t objects = engine.objectCount();

    cover.up = true;
    log.clear();
    engine.platformQueue().Post([&] { posted = true; });
    engine.RunFrames(150);  // 3 s

    EXPECT_TRUE(engine.suspended());
    EXPECT_EQ(engine.suspendedFrames(), 150);
    EXPECT_NEAR(engine.suspendedSeconds(), 3.0, 1e-9);
    std::vector<std::string> frame{"CoveredFrame", "Overlay.OnGUI", "Render"};
    ASSERT_EQ(log.size(), 3u * 150u);
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 3), frame);
    for (size_t i = 0; i < log.size(); ++i) EXPECT_EQ(log[i], frame[i % 3]) << i;
    EXPECT_EQ(engine.time(), time);
    EXPECT_EQ(engine.frameCount(), frames);
    EXPECT_EQ(engine.deltaTime(), 0.f);
    EXPECT_EQ(engine.unscaledDeltaTime(), 0.f);
    EXPECT_NEAR(engine.realtimeSinceStartup() - real, 3.0, 1e-9);
    EXPECT_NEAR(engine.unscaledTime() - unscaled, 3.0, 1e-9);
    EXPECT_EQ(game->position, position);
    EXPECT_EQ(game->timer, timer);
    EXPECT_EQ(game->routineSteps, steps);
    EXPECT_EQ(game->invokes, invokes);
    EXPECT_FALSE(posted);
    EXPECT_EQ(engine.objectCount(), objects);

    // The first frame without the cover is an ordinary one of one frame time, after Resumed.
    cover.up = false;
    log.clear();
    engine.Tick();
    EXPECT_FALSE(engine.suspended());
    EXPECT_EQ(log.front(), "Resumed");
    EXPECT_EQ(log[1], "PlatformEvents");
    EXPECT_NE(std::find(log.begin(), log.end(), "FixedUpdate"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "LateUpdate"), log.end());
    EXPECT_TRUE(posted);
    EXPECT_EQ(engine.objectCount(), objects - 1);
    EXPECT_NEAR(engine.time() - time, 0.02, 1e-6);
    EXPECT_EQ(engine.frameCount(), frames + 1);
}

TEST_F(SuspensionTest, ALongFrameAfterTheCoverMovesTheGameByTheLargestStepOnly) {
    cover.up = true;
    engine.RunFrames(100);
    cover.up = false;
    const double time = engine.time();
    engine.Tick(4.0);  // the window stalled as the ad went
    EXPECT_NEAR(engine.time() - time, engine.maximumDeltaTime, 1e-6);
}

TEST_F(SuspensionTest, TheApplicationEventsAroundACoverKeepTheirOrder) {
    // As the SDKs raise them: the focus loss and pause when the ad opens, the resume and focus
    // gain when it closes.
    engine.QueueApplicationFocus(false);
    engine.QueueApplicationPause(true);
    cover.up = true;
    engine.Tick();
    EXPECT_EQ(game->appEvents, (std::vector<std::string>{"blur", "pause"}));
    EXPECT_TRUE(engine.applicationPaused());
    engine.RunFrames(5);
    cover.up = false;
    engine.QueueApplicationPause(false);
    engine.QueueApplicationFocus(true);
    engine.Tick();
    EXPECT_EQ(game->appEvents, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}

// Where the game stands after `after` frames following a cover of `coverFrames` frames (0: none).
struct Snapshot {
    float position, speed, timer;
    int routineSteps, invokes;
    double time;
    bool operator==(const Snapshot&) const = default;
};
Snapshot RunWithCover(int coverFrames) {
    std::vector<std::string> log;
    Engine e{SuspensionTest::Options()};
    TestCover cover;
    e.AddScreenCover(&cover);
    auto& game = e.CreateObject("game").AddComponent<Game>();
    game.log = &log;
    e.RunFrames(37);
    cover.up = coverFrames > 0;
    e.RunFrames(coverFrames);
    cover.up = false;
    e.RunFrames(80);
    e.RemoveScreenCover(&cover);
    return {game.position, game.speed, game.timer, game.routineSteps, game.invokes, e.time()};
}

TEST(SuspensionResume, TheGameResumesExactlyWhereItStoodHoweverLongTheCoverWasUp) {
    const Snapshot uncovered = RunWithCover(0);
    for (int frames : {1, 250, 2500}) {  // a frame, 5 s and 50 s of real time
        SCOPED_TRACE(frames);
        EXPECT_EQ(RunWithCover(frames), uncovered);
    }
}

// Records the pointer events that reach a panel through the event system.
struct PanelRecorder : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler, IDragHandler {
    std::vector<std::string> got;
    void OnPointerDown(const PointerEventData& e) override {
        got.push_back("down " + std::to_string(e.pointerId));
    }
    void OnPointerUp(const PointerEventData& e) override {
        got.push_back("up " + std::to_string(e.pointerId));
    }
    void OnPointerClick(const PointerEventData& e) override {
        got.push_back("click " + std::to_string(e.pointerId));
    }
    void OnDrag(const PointerEventData& e) override { got.push_back("drag " + std::to_string(e.pointerId)); }
};

struct CoveredInputTest : SuspensionTest {
    PanelRecorder* panel = nullptr;
    void SetUp() override {
        SuspensionTest::SetUp();
        engine.application().screenWidth = 1920;
        engine.application().screenHeight = 1080;
        engine.CreateObject("EventSystem").AddComponent<EventSystem>();
        GameObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& o = engine.CreateObject("panel", &canvas.transform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = {0.f, 0.f};
        rt.anchorMax = {1.f, 1.f};
        o.AddComponent<Image>();
        panel = &o.AddComponent<PanelRecorder>();
        engine.Tick();
    }
    void Touch(int id, PointerPhase phase, Vec2 at = {500.f, 500.f}) {
        engine.input().QueuePointer({id, phase, at});
    }
};

TEST_F(CoveredInputTest, TouchesAndKeysUnderACoverGoToItAloneAndNoPressOutlivesIt) {
    Touch(1, PointerPhase::Down);  // the game's, held when the cover comes up
    engine.Tick();
    ASSERT_EQ(panel->got, std::vector<std::string>{"down 1"});

    cover.up = true;
    Touch(2, PointerPhase::Down);  // a tap under the cover
    Touch(2, PointerPhase::Up);
    Touch(3, PointerPhase::Down);  // a touch that begins under the cover and ends after it
    engine.input().QueueKeyDown(Key::Submit);
    engine.input().QueueKeyDown(Key::Back);
    engine.Tick();
    Touch(1, PointerPhase::Move, {520.f, 500.f});
    engine.Tick();
    EXPECT_EQ(cover.pointers.size(), 4u);
    EXPECT_EQ(cover.keys, (std::vector<Key>{Key::Back, Key::Submit}));
    EXPECT_EQ(engine.input().touchCount(), 0);

    cover.up = false;
    engine.Tick();
    // The press the game had is cancelled: released without a click; nothing of the cover's reached it.
    EXPECT_EQ(panel->got, (std::vector<std::string>{"down 1", "up 1"}));
    EXPECT_FALSE(engine.input().GetKeyDown(Key::Back));
    // The touch that began on the cover is not the game's, even as it moves on after the cover.
    Touch(3, PointerPhase::Move, {540.f, 500.f});
    engine.Tick();
    EXPECT_EQ(engine.input().touchCount(), 0);
    EXPECT_TRUE(engine.input().pointerEvents().empty());
    Touch(3, PointerPhase::Up);
    Touch(1, PointerPhase::Up);
    engine.Tick();
    EXPECT_EQ(panel->got, (std::vector<std::string>{"down 1", "up 1"}));
    EXPECT_EQ(engine.input().touchCount(), 0);

    // A new touch is the game's again.
    Touch(3, PointerPhase::Down);
    Touch(3, PointerPhase::Up);
    engine.Tick();
    EXPECT_EQ(panel->got, (std::vector<std::string>{"down 1", "up 1", "down 3", "up 3", "click 3"}));
}

}  // namespace
