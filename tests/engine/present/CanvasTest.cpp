/*
 * Checks how canvas units become screen pixels. The screen size and the match setting give one
 * scale factor, and a rectangle's anchors, pivot, size and local scale are worked out in canvas
 * units before that factor turns them into pixels. Going from a screen point back to local units
 * divides by the same scales, so it fails when one is zero. The fill amount of an image is tested
 * separately.
 */
#include "engine/present/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/present/Image.h"
#include "engine/present/RectTransform.h"
#include "engine/present/UiFixture.h"

using namespace engine;

namespace {

TEST(CanvasScaleTest, MatchHalfIsTheGeometricMeanOfWidthAndHeightRatios) {
    struct Case {
        int width, height;
        float expected;
    };
    // With the default match the factor is the square root of (width / 1920) × (height / 1080).
    // For 1280 × 720 both ratios are 2/3, so the mean is 2/3 as well; for 2400 × 1080 it is the
    // root of 1.25, about 1.118.
    const Case cases[] = {
        {1920, 1080, 1.f},
        {1280, 720, 2.f / 3.f},
        {2400, 1080, std::sqrt(2400.f / 1920.f * 1.f)},  // wide phone: between 1 and 1.25
        {0, 1080, 1.f},                                  // no screen yet
    };
    Engine engine;
    Canvas& canvas = engine.CreateObject("Canvas").AddComponent<Canvas>();
    for (const Case& c : cases) {
        engine.application().screenWidth = c.width;
        engine.application().screenHeight = c.height;
        // No frame runs between setting the size and reading the factor, so the factor must follow
        // the screen at once.
        EXPECT_NEAR(canvas.scaleFactor(), c.expected, 1e-5f) << c.width << "x" << c.height;
    }
    canvas.matchWidthOrHeight = 0.f;
    EXPECT_NEAR(canvas.scaleFactor(), 1.f, 1e-6f);  // 0 × 1080: the width ratio is undefined → 1
    engine.application().screenWidth = 2400;
    EXPECT_NEAR(canvas.scaleFactor(), 1.25f, 1e-5f);
    // A match of 1 uses the height ratio alone, 1080 / 1080, so the extra width no longer counts.
    canvas.matchWidthOrHeight = 1.f;
    EXPECT_NEAR(canvas.scaleFactor(), 1.f, 1e-5f);
}

struct RectTransformTest : ::testing::Test, engine::testing::UiFixture {};

TEST_F(RectTransformTest, ScreenRectFollowsAnchorsPivotScaleAndCanvasScale) {
    engine.application().screenWidth = 1280;
    engine.application().screenHeight = 720;  // scale 2/3: the canvas is 1920 × 1080 units
    GameObject& bar = engine.CreateObject("bar", &canvas.transform());
    auto& barRect = bar.AddComponent<RectTransform>();
    barRect.anchorMin = {0.f, 1.f};  // stretched along the top edge, 100 units high
    barRect.anchorMax = {1.f, 1.f};
    barRect.pivot = {0.5f, 1.f};
    // On a stretched axis sizeDelta is added to the parent's size: 1920 - 200 = 1720 wide, with
    // 100 free on both sides. The pivot is the top edge, placed 50 below the canvas top at 1030,
    // so the bottom edge lies at 930.
    barRect.sizeDelta = {-200.f, 100.f};
    barRect.anchoredPosition = {0.f, -50.f};

    Rect r = barRect.GetWorldRect();
    EXPECT_NEAR(r.x, 100.f * 2 / 3, 1e-3f);
    EXPECT_NEAR(r.width, 1720.f * 2 / 3, 1e-3f);
    EXPECT_NEAR(r.y, (1080.f - 150.f) * 2 / 3, 1e-3f);
    EXPECT_NEAR(r.height, 100.f * 2 / 3, 1e-3f);

    // A centred child scaled by half about its pivot.
    GameObject& icon = engine.CreateObject("icon", &bar.transform());
    auto& iconRect = icon.AddComponent<RectTransform>();
    iconRect.sizeDelta = {60.f, 60.f};
    icon.transform().SetLocalScale({0.5f, 0.5f, 1.f});
    Rect i = iconRect.GetWorldRect();
    Vec2 barCenter = r.center();
    EXPECT_NEAR(i.center().x, barCenter.x, 1e-3f);
    EXPECT_NEAR(i.center().y, barCenter.y, 1e-3f);
    // 60 units × 0.5 local scale × 2/3 canvas scale = 20 pixels.
    EXPECT_NEAR(i.width, 30.f * 2 / 3, 1e-3f);

    Vec2 local;
    ASSERT_TRUE(iconRect.ScreenPointToLocalPoint(barCenter + Vec2(10.f, 0.f), local));
    // One local unit of the icon covers 1/3 pixel, so 10 pixels are 30 local units.
    EXPECT_NEAR(local.x, 10.f / (0.5f * 2 / 3), 1e-3f);
    // A scale of zero squeezes the rectangle to a point and cannot be inverted, so the conversion
    // has to report failure.
    icon.transform().SetLocalScale({0.f, 0.f, 1.f});
    EXPECT_FALSE(iconRect.ScreenPointToLocalPoint(barCenter, local));
}

TEST(ImageTest, FillAmountStaysInZeroToOne) {
    Engine engine;
    Image& image = engine.CreateObject("bar").AddComponent<Image>();
    LogCapture log;
    // Infinity is clamped like any large number and logs nothing. NaN has no nearest limit, so it
    // falls to 0 and gives the single warning.
    const std::pair<float, float> cases[] = {
        {0.25f, 0.25f}, {-0.5f, 0.f}, {1.7f, 1.f}, {INFINITY, 1.f}, {NAN, 0.f}};
    for (auto [in, expected] : cases) {
        image.SetFillAmount(in);
        EXPECT_EQ(image.fillAmount(), expected) << in;
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);  // the NaN
}

}  // namespace
