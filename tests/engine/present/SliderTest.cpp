/*
 * Drives one slider first by direct calls and then by a finger, and records the changes it
 * reports. Both ways lead to a value clamped to the range, a listener call when the value really
 * changes, and a fill rectangle whose right anchor shows the value as a fraction of the range.
 */
#include "engine/present/Slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/present/UiFixture.h"

using namespace engine;

namespace {

struct SliderTest : ::testing::Test, engine::testing::UiFixture {};

TEST_F(SliderTest, ValueIsClampedAndFollowsTheFingerAlongTheSlider) {
    GameObject& object = MakePanel("volume", canvas, {100, 100}, {400, 40});
    GameObject& fill = engine.CreateObject("fill", &object.transform());
    auto& fillRect = fill.AddComponent<RectTransform>();
    auto& slider = object.AddComponent<Slider>();
    slider.fillRect = &fillRect;
    slider.SetMinValue(0.f);
    slider.SetMaxValue(10.f);
    std::vector<float> changes;
    slider.onValueChanged.AddListener([&](float v) { changes.push_back(v); });

    // 42 is clamped to 10, so the 10 that follows changes nothing: four calls, three reports.
    const std::pair<float, float> cases[] = {{2.5f, 2.5f}, {-3.f, 0.f}, {42.f, 10.f}, {10.f, 10.f}};
    for (auto [in, expected] : cases) {
        slider.SetValue(in);
        EXPECT_EQ(slider.value(), expected) << in;
    }
    EXPECT_EQ(changes, (std::vector<float>{2.5f, 0.f, 10.f}));  // setting the same value again is no change
    EXPECT_EQ(fillRect.anchorMax.x, 1.f);
    engine.Tick();

    changes.clear();
    // The slider starts at x = 100 and is 400 wide, so x = 200 gives (200 - 100) / 400 = 0.25, or
    // 2.5 of 10. The four events wait for one frame, and the two moves are still reported
    // separately.
    Pointer(0, PointerPhase::Down, {200, 120});  // a quarter along
    Pointer(0, PointerPhase::Move, {400, 120});  // three quarters
    Pointer(0, PointerPhase::Move, {900, 120});  // off the end: clamped
    Pointer(0, PointerPhase::Up, {900, 120});
    engine.Tick();
    EXPECT_EQ(changes, (std::vector<float>{2.5f, 7.5f, 10.f}));
    EXPECT_EQ(fillRect.anchorMax.x, 1.f);

    slider.wholeNumbers = true;
    // Rounded to 3 before it is stored, so the fill also stands at 3 / 10 and not at 0.34.
    slider.SetValue(3.4f);
    EXPECT_EQ(slider.value(), 3.f);
    EXPECT_NEAR(fillRect.anchorMax.x, 0.3f, 1e-6f);
}

}  // namespace
