#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

struct Counter : EngineSystem {
    int events = 0;
    void PlatformEvents() override { ++events; }
};

// Adds another system from inside its own hook, as a UI handler that first plays a sound does.
struct Spawner : EngineSystem {
    explicit Spawner(Engine& e) : engine(e) {}
    Engine& engine;
    void PlatformEvents() override {
        for (int i = 0; i < 8 && !engine.GetSystem<Counter>(); ++i)
            engine.AddSystem(std::make_unique<Counter>());
    }
};

TEST(SystemsTest, ASystemAddedDuringAHookIsSteppedFromThen) {
    Engine engine;
    engine.AddSystem(std::make_unique<Spawner>(engine));
    engine.Tick();
    ASSERT_NE(engine.GetSystem<Counter>(), nullptr);
    int afterFirst = engine.GetSystem<Counter>()->events;
    engine.Tick();
    EXPECT_EQ(engine.GetSystem<Counter>()->events, afterFirst + 1);
}

}  // namespace
