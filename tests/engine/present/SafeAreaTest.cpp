/*
 * Checks the part of the screen left free by notches and system bars, first as plain arithmetic on
 * pixel insets and then through a live canvas. A root rectangle follows that area, panels placed
 * under it move along, and a strip too wide for it is scaled down. After the screen or the insets
 * change, one frame brings the root and the strip up to date.
 */
#include "engine/present/SafeArea.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/present/RectTransform.h"
#include "engine/present/ShrinkToFit.h"
#include "engine/present/UiFixture.h"

using namespace engine;

namespace {

TEST(SafeAreaTest, TheSafeRectIsTheScreenLessSaneInsets) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        SafeAreaInsets insets;
        Rect expected;
    };
    // Insets are left, top, right, bottom, while the rectangle starts at the bottom left, so its y
    // is the bottom inset. For all four: x = 100, y = 30, width 2400 - 140 = 2260, height 1080 -
    // 50 = 1030. In the last case 3000 + 1797 = 4797 must shrink to 2399, so the left inset
    // becomes 3000 × 2399 / 4797, about 1500.31.
    const Case cases[] = {
        {"none", {}, {0.f, 0.f, 2400.f, 1080.f}},
        {"a notch on the left", {100.f, 0.f, 0.f, 0.f}, {100.f, 0.f, 2300.f, 1080.f}},
        {"all four", {100.f, 20.f, 40.f, 30.f}, {100.f, 30.f, 2260.f, 1030.f}},
        {"negative and not finite count as none", {-50.f, kNaN, 0.f, -1.f}, {0.f, 0.f, 2400.f, 1080.f}},
        // More than the screen: cut back in proportion, one pixel is left.
        {"wider than the screen", {3000.f, 0.f, 1797.f, 0.f}, {1500.31f, 0.f, 1.f, 1080.f}},
    };
    for (const Case& c : cases) {
        Application app;
        app.screenWidth = 2400;
        app.screenHeight = 1080;
        app.safeAreaInsets = c.insets;
        Rect r = SafeArea::ScreenSafeRect(app);
        EXPECT_NEAR(r.x, c.expected.x, 0.01f) << c.what;
        EXPECT_NEAR(r.y, c.expected.y, 0.01f) << c.what;
        EXPECT_NEAR(r.width, c.expected.width, 0.01f) << c.what;
        EXPECT_NEAR(r.height, c.expected.height, 0.01f) << c.what;
    }
}

TEST(SafeAreaTest, ARootFollowsTheScreenAndItsInsetsAndAStripShrinksToFitIt) {
    engine::testing::UiFixture ui;
    Application& app = ui.engine.application();
    app.safeAreaInsets = {100.f, 0.f, 0.f, 0.f};
    RectTransform& safe = SafeArea::Create(ui.engine, ui.canvas.transform());
    GameObject& button = ui.MakePanel("Button", safe.gameObject(), {0.f, 0.f}, {200.f, 100.f});
    GameObject& strip = ui.MakePanel("Strip", safe.gameObject(), {0.f, 0.f}, {1800.f, 200.f});
    strip.AddComponent<ShrinkToFit>();

    // The button sits at 0 inside the safe root, so its x on the screen is the left inset itself.
    Rect r = button.GetComponent<RectTransform>()->GetWorldRect();
    EXPECT_NEAR(r.x, 100.f, 0.01f);                          // the canvas's left edge is at the notch
    EXPECT_FLOAT_EQ(strip.transform().localScale().x, 1.f);  // 1800 fits in 1820

    // A 4:3 tablet with the notch on the other side and a bar at the bottom.
    app.screenWidth = 2048;
    app.screenHeight = 1536;
    app.safeAreaInsets = {0.f, 0.f, 120.f, 48.f};
    // The root and the strip are checked only after this frame, which lets them take in the new
    // size and insets.
    ui.engine.Tick();
    Rect safeRect = safe.GetWorldRect();
    EXPECT_NEAR(safeRect.x, 0.f, 0.01f);
    EXPECT_NEAR(safeRect.y, 48.f, 0.01f);
    // 2048 - 120 = 1928. The notch is now on the right, so the left edge goes back to 0.
    EXPECT_NEAR(safeRect.max().x, 1928.f, 0.01f);
    EXPECT_NEAR(safeRect.max().y, 1536.f, 0.01f);
    Rect s = strip.GetComponent<RectTransform>()->GetWorldRect();
    // With a match of one half the canvas scale here is about 1.23, so 1928 pixels are about 1565
    // units. The 1800-unit strip then needs a scale near 0.87.
    EXPECT_NEAR(s.width, safeRect.width, 0.5f);  // shrunk to the safe width, not wider
    EXPECT_LT(strip.transform().localScale().x, 1.f);
}

}  // namespace
