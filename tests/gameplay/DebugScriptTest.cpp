/*
 * Checks that the debug label joins three names with spaces and keeps its text current: the third
 * reads none after one tick and Player after Init.
 */
#include "gameplay/DebugScript.h"

#include <gtest/gtest.h>

#include "RunnerWorld.h"
#include "engine/present/Text.h"

namespace {

TEST(DebugScriptTest, ShowsTheNamesOfTheRunnersModelAnimatorAndBody) {
    gameplay::testing::RunnerWorld w;
    engine::GameObject& label = w.e.CreateObject("DebugLabel");
    auto& text = label.AddComponent<engine::Text>();
    label.AddComponent<gameplay::DebugScript>();
    w.e.Tick();
    EXPECT_EQ(text.text, "Model Model none") << "the body is taken in InitGame";
    w.Init();
    EXPECT_EQ(text.text, "Model Model Player");
}

}  // namespace
