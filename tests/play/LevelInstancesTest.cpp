#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "play/GameManager.h"
#include "play/UIManager.h"

namespace {

// Each level scene's controller and UI are reached through their single instances: the first
// created wins, and destroying it (or the engine) leaves no dangling instance for the next scene.
TEST(LevelInstancesTest, TheFirstCreatedIsTheInstanceUntilItIsDestroyed) {
    {
        engine::Engine e;
        engine::GameObject& first = e.CreateObject("Level");
        auto& game = first.AddComponent<play::GameManager>();
        auto& ui = first.AddComponent<play::UIManager>();
        e.CreateObject("Second").AddComponent<play::GameManager>();
        e.CreateObject("Second").AddComponent<play::UIManager>();
        EXPECT_EQ(play::GameManager::Instance, &game);
        EXPECT_EQ(play::UIManager::Instance, &ui);
        e.Destroy(first);
        e.Tick();
        EXPECT_EQ(play::GameManager::Instance, nullptr);
        EXPECT_EQ(play::UIManager::Instance, nullptr);
        e.CreateObject("Third").AddComponent<play::GameManager>();
        EXPECT_NE(play::GameManager::Instance, nullptr);
    }
    EXPECT_EQ(play::GameManager::Instance, nullptr) << "cleared with the engine";
}

}  // namespace
