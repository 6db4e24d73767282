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

}  // namespace
