/*
 * Switches an engine between registered scenes, at once, at the end of a frame or over several
 * frames, and checks when the switch becomes visible. Scene builders create one object with a
 * telling name, so looking up that name shows whether the old scene is gone and the new one built.
 * The fixture starts with the scene at index 0 active and counts the change notifications that
 * follow, which catches a switch reported twice.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

struct SceneTest : ::testing::Test {
    Engine engine;
    int changes = 0;
    SceneInfo last;
    void SetUp() override {
        engine.RegisterScene(0, "first", [](Engine& e) { e.CreateObject("first-object"); });
        engine.RegisterScene(1, "second", [](Engine& e) { e.CreateObject("second-object"); });
        engine.LoadSceneImmediate(0);
        // Registered after the first load, so changes still stands at 0 when a test begins.
        engine.OnActiveSceneChanged([this](const SceneInfo&, const SceneInfo& next) {
            ++changes;
            last = next;
        });
    }
};

TEST_F(SceneTest, AsyncLoadHeldAtNinetyPercentFinishesOnceAllowed) {
    GameObject& keeper = engine.CreateObject("keeper");
    engine.DontDestroyOnLoad(keeper);
    auto op = engine.LoadSceneAsync("second");
    // Set before a frame runs: otherwise the load would switch after its 15 frames, well within
    // the 120 below.
    op->allowSceneActivation = false;
    engine.RunFrames(120);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(engine.Find("first-object"), nullptr);

    op->allowSceneActivation = true;
    engine.Tick();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_EQ(engine.Find("first-object"), nullptr);
    EXPECT_NE(engine.Find("second-object"), nullptr);
    // Compared by address: the very same object has crossed the switch, not a new one of that
    // name.
    EXPECT_EQ(engine.Find("keeper"), &keeper);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(last.name, "second");
    engine.RunFrames(5);
    EXPECT_EQ(changes, 1);
}

TEST_F(SceneTest, LoadSceneTakesEffectAtTheEndOfTheFrame) {
    EXPECT_TRUE(engine.LoadScene(1));
    EXPECT_NE(engine.Find("first-object"), nullptr);
    engine.Tick();
    EXPECT_EQ(engine.activeScene().buildIndex, 1);
    EXPECT_EQ(engine.Find("first-object"), nullptr);
    EXPECT_FALSE(engine.LoadScene(7));
    EXPECT_FALSE(engine.LoadScene("nowhere"));
}

// An asynchronous load takes a quarter of a second of real time to reach 0.9 (15 frames at 60 per
// second), is not done before its scene is active, and with no load time switches in its first frame.
TEST_F(SceneTest, AnAsyncLoadSwitchesOnceItsLoadTimeHasPassed) {
    auto op = engine.LoadSceneAsync("second");
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(op->progress(), 0.f);
    // Five frames are 5/60 s of the 0.25 s, a third of the way to 0.9, hence 0.3. Nine more make
    // 14 frames, one short of the switch.
    engine.RunFrames(5);
    EXPECT_NEAR(op->progress(), 0.3f, 1e-4f);
    engine.RunFrames(9);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine.activeScene().name, "first");
    engine.Tick();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(engine.activeScene().name, "second");
    EXPECT_EQ(changes, 1);

    EngineOptions instant;
    instant.asyncLoadSeconds = 0.f;
    Engine e(instant);
    e.RegisterScene(0, "a", [](Engine&) {});
    e.RegisterScene(1, "b", [](Engine&) {});
    e.LoadSceneImmediate(0);
    auto now = e.LoadSceneAsync(1);
    e.Tick();
    EXPECT_TRUE(now->isDone());
    EXPECT_EQ(e.activeScene().name, "b");
}

// Registering again under a build index or a name replaces what was there; a scene outside the
// build (index -1) replaces only its namesake.
TEST_F(SceneTest, RegisteringAgainReplacesTheSceneAtThatIndexOrName) {
    engine.RegisterScene(0, "title", [](Engine& e) { e.CreateObject("title-object"); });
    engine.RegisterScene(-1, "lab", [](Engine&) {});
    engine.RegisterScene(-1, "bench", [](Engine&) {});
    engine.RegisterScene(1, "second", [](Engine& e) { e.CreateObject("new-second-object"); });
    EXPECT_FALSE(engine.HasScene("first"));
    EXPECT_TRUE(engine.HasScene("lab"));
    EXPECT_TRUE(engine.HasScene("bench"));
    EXPECT_EQ(engine.sceneCountInBuildSettings(), 2);
    // These are title, second, lab and bench: title took index 0 and pushed out first, the new
    // second replaced the old one, and the two at -1 stand side by side.
    EXPECT_EQ(engine.registeredScenes().size(), 4u);
    engine.LoadSceneImmediate(0);
    EXPECT_EQ(engine.activeScene().name, "title");
    EXPECT_NE(engine.Find("title-object"), nullptr);
    engine.LoadSceneImmediate("second");
    EXPECT_NE(engine.Find("new-second-object"), nullptr);
    EXPECT_EQ(engine.Find("second-object"), nullptr);
}

}  // namespace
