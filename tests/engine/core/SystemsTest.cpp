#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

struct Counter : EngineSystem {
    int events = 0;
    void PlatformEvents() override { ++events; }
};
struct Tail : Counter {};
struct Added : Counter {};

// Adds another system from inside its own hook, as a UI handler that first plays a sound does.
struct Spawner : EngineSystem {
    explicit Spawner(Engine& e) : engine(e) {}
    Engine& engine;
    void PlatformEvents() override {
        if (!engine.GetSystem<Added>()) engine.AddSystem(std::make_unique<Added>());
    }
};

TEST(SystemsTest, ASystemAddedDuringAHookLeavesTheOthersSteppedAndIsSteppedFromThen) {
    Engine engine;
    engine.AddSystem(std::make_unique<Spawner>(engine));
    engine.AddSystem(std::make_unique<Tail>());  // walked after the list has grown under the walk
    engine.Tick();
    ASSERT_NE(engine.GetSystem<Added>(), nullptr);
    EXPECT_EQ(engine.GetSystem<Tail>()->events, 1);
    int afterFirst = engine.GetSystem<Added>()->events;
    engine.Tick();
    EXPECT_EQ(engine.GetSystem<Tail>()->events, 2);
    EXPECT_EQ(engine.GetSystem<Added>()->events, afterFirst + 1);
}

}  // namespace
