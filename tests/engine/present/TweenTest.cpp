/*
 * Checks easing curves by themselves and then tweens that drive interface values over time. A
 * tween waits out its delay, moves its target frame by frame on game time or real time, lands
 * exactly on the end value, calls its completion once and leaves the runner. Destroying the target
 * removes the tween without that call.
 */
#include "engine/present/Tween.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/present/Image.h"
#include "engine/present/RectTransform.h"

using namespace engine;

namespace {

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                   Ease::InOutCubic, Ease::InBack, Ease::OutBack}) {
        EXPECT_NEAR(Evaluate(e, 0.f), 0.f, 1e-6f);
        // Exact, unlike the check at 0, so that a finished tween lands on its target value. Input
        // past 1 is held at the end.
        EXPECT_EQ(Evaluate(e, 1.f), 1.f);
        EXPECT_EQ(Evaluate(e, 2.f), 1.f);
    }
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.f);  // overshoots
    // 1 - (1 - 0.5)² = 0.75.
    EXPECT_NEAR(Evaluate(Ease::OutQuad, 0.5f), 0.75f, 1e-6f);
}

TEST(TweenTest, LoadingBarFillsOverItsDurationThenCompletesOnce) {
    Engine engine;
    Image& bar = engine.CreateObject("LoadingImg").AddComponent<Image>();
    bar.SetFillAmount(0.f);
    int completed = 0;
    // The options are duration, delay, curve and whether to use real time. After 4 of 5 seconds
    // the curve gives 1 - 0.2² = 0.96.
    TweenId id = TweenFillAmount(bar, 1.f, {5.f, 0.f, Ease::OutQuad, false}, [&] { ++completed; });
    engine.RunSeconds(4.f);
    EXPECT_GT(bar.fillAmount(), 0.85f);  // an ease-out is past 85 % well before the end
    EXPECT_LT(bar.fillAmount(), 1.f);
    EXPECT_TRUE(TweenRunner::Of(engine).IsActive(id));
    engine.RunSeconds(1.1f);
    EXPECT_EQ(bar.fillAmount(), 1.f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(TweenRunner::Of(engine).IsActive(id));
}

TEST(TweenTest, RealTimeTweenRunsAtTimeScaleZeroAfterItsDelay) {
    Engine engine;
    GameObject& panel = engine.CreateObject("panel");
    auto& rect = panel.AddComponent<RectTransform>();
    auto& gameTime = engine.CreateObject("other").AddComponent<RectTransform>();
    engine.SetTimeScale(0.f);
    TweenAnchorPos(rect, {300.f, 0.f}, {0.5f, 0.25f, Ease::Linear, true});
    TweenAnchorPos(gameTime, {300.f, 0.f}, {0.5f, 0.f, Ease::Linear, false});
    engine.RunFrames(15);  // the delay
    EXPECT_EQ(rect.anchoredPosition.x, 0.f);
    engine.RunFrames(15);
    // 15 frames are 0.25 s, half of the duration, so half of 300. A frame is worth 10 units, so
    // the tolerance of 1 catches a start that is one frame off.
    EXPECT_NEAR(rect.anchoredPosition.x, 150.f, 1.f);
    engine.RunFrames(20);
    EXPECT_EQ(rect.anchoredPosition, Vec2(300.f, 0.f));
    EXPECT_EQ(gameTime.anchoredPosition.x, 0.f);

    // Destroying the target ends its tween without completing it.
    bool completed = false;
    TweenAnchorPos(gameTime, {10.f, 0.f}, {0.5f}, [&] { completed = true; });
    // Game time has to run again, or the tween would stay incomplete just because its clock stands
    // still. The 60 frames are twice its duration.
    engine.SetTimeScale(1.f);
    engine.Destroy(gameTime.gameObject());
    engine.RunFrames(60);
    EXPECT_FALSE(completed);
    // The earlier tween on this target was held at time scale zero, so it has to be gone as well.
    EXPECT_EQ(TweenRunner::Of(engine).activeCount(), 0u);
}

}  // namespace
