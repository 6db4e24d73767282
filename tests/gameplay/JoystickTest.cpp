#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyboardJoystickTarget.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/present/UiFixture.h"
#include "gameplay/FloatingJoystickAuto.h"
#include "gameplay/FloatingJoystickManual.h"

namespace {

using engine::PointerPhase;
using engine::Vec2;
using gameplay::JoystickAxisOptions;

constexpr float kScale = 2.f;                  // screen pixels per canvas unit
constexpr float kRadius = 50.f;                // background radius, canvas units
// A drag of half a radius from kTouch moves 50 pixels and ends at (350, 200).
constexpr float kRadiusPx = kRadius * kScale;  // the same on the screen
constexpr Vec2 kTouch{300.f, 200.f};           // where the finger goes down, pixels

// A joystick over the bottom-left quarter of a 1920×1080 screen, its own rectangle pivoted at its
// centre and the background anchored there too, on a canvas scaled by 2.
struct Stage : engine::testing::UiFixture {
    Stage() {
        auto& c = *canvas.GetComponent<engine::Canvas>();
        // A constant scale keeps one canvas unit at 2 pixels whatever the screen size; the pixel
        // distances in these tests rely on it.
        c.scaleMode = engine::ScaleMode::ConstantPixelSize;
        c.constantScaleFactor = kScale;
    }

    // Plain pointers to components that the fixture's engine owns, valid while the Stage lives.
    struct Parts {
        gameplay::Joystick* joystick;
        engine::RectTransform* background;
        engine::RectTransform* handle;
        engine::Image* handleImage;
        engine::Image* backgroundImage;
    };

    // J must derive from Joystick and is added last, once its rectangles exist. Its fields are
    // filled before the first tick, so they are in place when the joystick starts. The parent
    // decides whether it sits under a canvas, which one test avoids on purpose.
    template <class J>
    Parts Make(engine::GameObject& parent) {
        engine::GameObject& root = engine.CreateObject("Joystick", &parent.transform());
        auto& rt = root.AddComponent<engine::RectTransform>();
        rt.anchorMin = rt.anchorMax = {0.f, 0.f};
        rt.pivot = {0.5f, 0.5f};
        // With the pivot centred here, the rectangle spans 0 to 480 by 0 to 270 canvas units, or
        // 960 by 540 pixels, so touches at (300, 200) and (500, 300) both land on it.
        rt.anchoredPosition = {240.f, 135.f};
        rt.sizeDelta = {480.f, 270.f};
        root.AddComponent<engine::Image>().color = engine::Color::Clear();  // the touch area
        engine::GameObject& bg = engine.CreateObject("Background", &root.transform());
        auto& bgRect = bg.AddComponent<engine::RectTransform>();
        bgRect.sizeDelta = {2 * kRadius, 2 * kRadius};
        auto& bgImage = bg.AddComponent<engine::Image>();
        engine::GameObject& knob = engine.CreateObject("Handle", &bg.transform());
        auto& knobRect = knob.AddComponent<engine::RectTransform>();
        knobRect.sizeDelta = {40.f, 40.f};
        auto& knobImage = knob.AddComponent<engine::Image>();
        knobImage.color = {0.2f, 0.4f, 0.6f, 1.f};
        J& j = root.AddComponent<J>();
        j.background = &bgRect;
        j.handle = &knobRect;
        return {&j, &bgRect, &knobRect, &knobImage, &bgImage};
    }

    // Finger `id` goes down at `at` and moves by `radii` background radii, in one frame.
    void Drag(int id, Vec2 at, Vec2 radii) {
        Pointer(id, PointerPhase::Down, at);
        Pointer(id, PointerPhase::Move, at + radii * kRadiusPx);
        engine.Tick();
    }
};

TEST(JoystickTest, DeflectionDeadZoneAxesSnappingAndRange) {
    constexpr auto kBoth = JoystickAxisOptions::Both;
    constexpr auto kHorizontal = JoystickAxisOptions::Horizontal;
    constexpr auto kVertical = JoystickAxisOptions::Vertical;
    // Clamping, the dead zone and the axis choice already shape the raw input; snapping shows in
    // the readings alone. With {0.3, 0.9} the stick points about 18 degrees off up, so Horizontal
    // snaps to 0 and Vertical to 1, yet the input stays as dragged. With just the horizontal axis
    // enabled the same drag snaps 0.3 to 1. A deflection equal to the dead zone reads 0, and a
    // longer one is passed on without rescaling.
    struct Case {
        const char* what;
        bool manual;
        float deadZone, handleRange;
        JoystickAxisOptions axes;
        bool snap;
        Vec2 radii;
        Vec2 input;    // raw
        Vec2 reading;  // Horizontal, Vertical
    } cases[] = {
        // clang-format off
        {"beyond the rim",           false, 0,     1,  kBoth,       false, {2.5f, 0},    {1, 0},        {1, 0}},
        {"half way",                 false, 0,     1,  kBoth,       false, {0.5f, 0},    {0.5f, 0},     {0.5f, 0}},
        {"inside the dead zone",     false, 0.2f,  1,  kBoth,       false, {0.15f, 0},   {0, 0},        {0, 0}},
        {"past the dead zone",       false, 0.2f,  1,  kBoth,       false, {0.25f, 0},   {0.25f, 0},    {0.25f, 0}},
        {"snapped near up",          false, 0,     1,  kBoth,       true,  {0.3f, 0.9f}, {0.3f, 0.9f},  {0, 1}},
        {"snapped diagonal",         false, 0,     1,  kBoth,       true,  {-0.5f, -0.5f}, {-0.5f, -0.5f}, {-1, -1}},
        {"snapped 29 degrees off up", false, 0,    1,  kBoth,       true,  {0.45f, 0.8f}, {0.45f, 0.8f}, {1, 1}},
        {"snapped 72 degrees off up", false, 0,    1,  kBoth,       true,  {0.9f, 0.3f}, {0.9f, 0.3f},  {1, 0}},
        {"snapped 45 degrees off up", false, 0,    1,  kBoth,       true,  {0.6f, 0.6f}, {0.6f, 0.6f},  {1, 1}},
        {"snapped near down",        false, 0,     1,  kBoth,       true,  {0.2f, -0.9f}, {0.2f, -0.9f}, {0, -1}},
        {"at the dead zone",         false, 0.25f, 1,  kBoth,       false, {0.25f, 0},   {0, 0},        {0, 0}},
        {"horizontal only, snapped", false, 0,     1,  kHorizontal, true,  {0.3f, 0.9f}, {0.3f, 0},     {1, 0}},
        {"vertical only",            false, 0,     1,  kVertical,   false, {0.3f, 0.9f}, {0, 0.9f},     {0, 0.9f}},
        {"negative range",           false, 0,     -1, kBoth,       false, {0.5f, 0},    {0.5f, 0},     {0.5f, 0}},
        {"negative dead zone",       false, -0.2f, 1,  kBoth,       false, {0.15f, 0},   {0, 0},        {0, 0}},
        {"manual ignores snapping",  true,  0,     1,  kBoth,       true,  {0.3f, 0.9f}, {0.3f, 0.9f},  {0.3f, 0.9f}},
        // clang-format on
    };
    for (const Case& c : cases) {
        Stage fixture;  // a fresh engine per case
        Stage::Parts p = c.manual ? fixture.Make<gameplay::FloatingJoystickManual>(fixture.canvas)
                                  : fixture.Make<gameplay::FloatingJoystickAuto>(fixture.canvas);
        // Set before the first tick, so the joystick starts with them. Negative values count by
        // their size: a dead zone of -0.2 swallows 0.15, and a range of -1 reads back as 1.
        p.joystick->deadZone = c.deadZone;
        p.joystick->handleRange = c.handleRange;
        p.joystick->axisOptions = c.axes;
        p.joystick->snapX = p.joystick->snapY = c.snap;
        fixture.engine.Tick();
        EXPECT_EQ(p.joystick->HandleRange(), std::fabs(c.handleRange)) << c.what;
        fixture.Drag(0, kTouch, c.radii);
        EXPECT_NEAR(p.joystick->input.x, c.input.x, 1e-5f) << c.what;
        EXPECT_NEAR(p.joystick->input.y, c.input.y, 1e-5f) << c.what;
        EXPECT_NEAR(p.joystick->Horizontal(), c.reading.x, 1e-5f) << c.what;
        EXPECT_NEAR(p.joystick->Vertical(), c.reading.y, 1e-5f) << c.what;
        // The background sits under the finger and the knob shows the deflection within its range.
        EXPECT_NEAR(p.background->ScreenPosition().x, kTouch.x, 1e-3f) << c.what;
        EXPECT_NEAR(p.background->ScreenPosition().y, kTouch.y, 1e-3f) << c.what;
        // Computed from the raw input, since snapping does not move the knob. Half way at range 1
        // gives 0.5 * 50 = 25 in canvas units, so kScale plays no part.
        Vec2 knob = p.joystick->input * kRadius * std::fabs(c.handleRange);
        EXPECT_NEAR(p.handle->anchoredPosition.x, knob.x, 1e-3f) << c.what;
        EXPECT_NEAR(p.handle->anchoredPosition.y, knob.y, 1e-3f) << c.what;
    }
}

// A reading exactly on a snapping border keeps its sign on both axes (the zeroing bands are open).
// No stick direction lies at exactly 22.5 degrees from up in float, so that border has no case.
TEST(JoystickTest, ReadingsOnASnappingBorderKeepTheirSign) {
    Stage s;
    Stage::Parts p = s.Make<gameplay::FloatingJoystickAuto>(s.canvas);
    p.joystick->snapX = p.joystick->snapY = true;
    s.engine.Tick();
    // A unit stick direction right of up whose angle from up is exactly `degrees`, found among the
    // floats next to the exact one.
    auto onBorder = [](float degrees) -> std::optional<Vec2> {
        // The rounded cosine may not give the exact angle back, so the search starts 3000 floats
        // below it and takes 6000 steps up, covering both sides.
        float y = std::cos(degrees * engine::math::kDeg2Rad);
        for (int i = 0; i < 3000; ++i) y = std::nextafter(y, -2.f);
        for (int i = 0; i < 6000; ++i, y = std::nextafter(y, 2.f)) {
            // x is derived from y to keep the length at 1, then runs over 16 neighbouring floats,
            // from 8 below to 7 above.
            float x = std::sqrt(1.f - y * y);
            for (int j = 0; j < 8; ++j) x = std::nextafter(x, -2.f);
            for (int j = 0; j < 16; ++j, x = std::nextafter(x, 2.f))
                if (engine::math::Angle(engine::Vec3(x, y, 0.f), engine::math::kUp) == degrees)
                    return Vec2(x, y);
        }
        return std::nullopt;
    };
    // If the bands included their borders, 67.5 would zero Vertical and 157.5 would zero
    // Horizontal. The last two directions point below the horizontal, hence -1 for Vertical.
    struct Case {
        float degrees;
        Vec2 reading;
    } cases[] = {{67.5f, {1, 1}}, {112.5f, {1, -1}}, {157.5f, {1, -1}}};
    for (const Case& c : cases) {
        std::optional<Vec2> v = onBorder(c.degrees);
        ASSERT_TRUE(v) << c.degrees;
        // Written directly, because a drag would pass it through pixel arithmetic and could shift
        // it off the border.
        p.joystick->input = *v;
        EXPECT_EQ(p.joystick->Horizontal(), c.reading.x) << c.degrees;
        EXPECT_EQ(p.joystick->Vertical(), c.reading.y) << c.degrees;
    }
}

// The auto joystick keeps to the finger that touched it first until that one lifts. The manual one
// does not tell fingers apart: the second touch pulls the background to itself and replaces the
// input {0.5, 0} with {0, 0.5}.
TEST(JoystickTest, ASecondFingerIsIgnoredByTheAutoJoystickAndTakesOverTheManualOne) {
    Stage s;
    Stage::Parts autoStick = s.Make<gameplay::FloatingJoystickAuto>(s.canvas);
    s.engine.Tick();
    s.Drag(0, kTouch, {0.5f, 0});
    s.Drag(1, {500, 300}, {0, 0.5f});  // a second finger on the same joystick
    EXPECT_NEAR(autoStick.joystick->input.x, 0.5f, 1e-5f);
    EXPECT_NEAR(autoStick.joystick->input.y, 0.f, 1e-5f);
    EXPECT_NEAR(autoStick.background->ScreenPosition().x, kTouch.x, 1e-3f);
    s.Pointer(1, PointerPhase::Up, {500, 300});
    s.engine.Tick();
    EXPECT_NEAR(autoStick.joystick->input.x, 0.5f, 1e-5f) << "the second finger's release is ignored too";
    s.Pointer(0, PointerPhase::Up, kTouch);
    s.engine.Tick();
    EXPECT_EQ(autoStick.joystick->input, Vec2(0.f));

    Stage manualFixture;
    Stage::Parts manual = manualFixture.Make<gameplay::FloatingJoystickManual>(manualFixture.canvas);
    manualFixture.engine.Tick();
    manualFixture.Drag(0, kTouch, {0.5f, 0});
    manualFixture.Drag(1, {500, 300}, {0, 0.5f});
    EXPECT_NEAR(manual.joystick->input.x, 0.f, 1e-5f);
    EXPECT_NEAR(manual.joystick->input.y, 0.5f, 1e-5f);
    EXPECT_NEAR(manual.background->ScreenPosition().x, 500.f, 1e-3f);
    manualFixture.Pointer(0, PointerPhase::Up, kTouch);  // lifting either finger zeroes the input
    manualFixture.engine.Tick();
    EXPECT_EQ(manual.joystick->input, Vec2(0.f));
}

// On a phone every finger has a number of its own (the mouse is 0): the auto joystick follows
// whichever touch reached it first, ignores the others while it is down, and takes the next one
// after it lifts.
TEST(JoystickTest, TheAutoJoystickFollowsTheFirstFingerWhateverItsNumber) {
    Stage s;
    Stage::Parts p = s.Make<gameplay::FloatingJoystickAuto>(s.canvas);
    s.engine.Tick();
    s.Drag(3, kTouch, {0.5f, 0});
    EXPECT_NEAR(p.joystick->input.x, 0.5f, 1e-5f) << "a finger that is not pointer 0 steers";
    s.Drag(0, {500, 300}, {0, 0.5f});  // the mouse, or a second finger, meanwhile
    EXPECT_NEAR(p.joystick->input.x, 0.5f, 1e-5f);
    EXPECT_NEAR(p.joystick->input.y, 0.f, 1e-5f);
    s.Pointer(0, PointerPhase::Up, {500, 300});
    s.engine.Tick();
    EXPECT_NEAR(p.joystick->input.x, 0.5f, 1e-5f) << "the other touch's release is ignored";
    s.Pointer(3, PointerPhase::Up, kTouch);
    s.engine.Tick();
    EXPECT_EQ(p.joystick->input, Vec2(0.f));
    s.Drag(5, kTouch, {-0.5f, 0});
    EXPECT_NEAR(p.joystick->input.x, -0.5f, 1e-5f) << "the next finger after the first lifted";
}

TEST(JoystickTest, ShowsWhileTouchedAndTheFirstTouchEverEndsTheTutorialSlowMotion) {
    Stage s;
    Stage::Parts p = s.Make<gameplay::FloatingJoystickAuto>(s.canvas);
    s.engine.Tick();
    s.engine.SetTimeScale(0.3f);
    // If the key were already there, this touch would not count as the first, and the checks on
    // the key and the time scale would prove nothing.
    ASSERT_FALSE(s.engine.prefs().HasKey("JoystickTut"));
    s.Pointer(0, PointerPhase::Down, kTouch);
    s.engine.Tick();
    EXPECT_EQ(s.engine.prefs().GetInt("JoystickTut"), 1);
    EXPECT_EQ(s.engine.timeScale(), 1.f);
    // The images are shown and hidden through their alpha: 60 of 255 while touched, 0 after the
    // release.
    EXPECT_NEAR(p.handleImage->color.a, 60.f / 255.f, 1e-6f);
    EXPECT_NEAR(p.backgroundImage->color.a, 60.f / 255.f, 1e-6f);
    EXPECT_EQ(p.backgroundImage->color.b, 0.6f) << "both images take the handle's colour";
    s.Pointer(0, PointerPhase::Up, kTouch);
    s.engine.Tick();
    EXPECT_EQ(p.handleImage->color.a, 0.f);
    EXPECT_EQ(p.backgroundImage->color.a, 0.f);
    EXPECT_EQ(p.handle->anchoredPosition, Vec2(0.f));

    // Later touches find the key and leave the time scale alone.
    s.engine.SetTimeScale(0.3f);
    s.Pointer(0, PointerPhase::Down, kTouch);
    s.engine.Tick();
    EXPECT_EQ(s.engine.timeScale(), 0.3f);
}

TEST(JoystickTest, OutsideACanvasItLogsAndStaysUnusable) {
    // Created before the first tick, because the joystick reports the missing canvas when it
    // starts.
    engine::LogCapture log;
    Stage s;
    engine::GameObject& loose = s.engine.CreateObject("loose");
    Stage::Parts p = s.Make<gameplay::FloatingJoystickManual>(loose);
    s.engine.Tick();
    EXPECT_TRUE(log.Contains("The Joystick is not placed inside a canvas"));
    EXPECT_FALSE(p.joystick->usable());
    // The handlers are called directly, so the check does not depend on events reaching an object
    // outside a canvas. An unusable joystick has to ignore them.
    engine::PointerEventData touch;
    touch.position = kTouch;
    p.joystick->OnPointerDown(touch);
    p.joystick->OnDrag(touch);
    EXPECT_EQ(p.joystick->input, Vec2(0.f));
}

// A joystick whose own object has no rectangle cannot place its background: a touch leaves it at
// the rectangle's anchor and nothing fails.
TEST(JoystickTest, WithoutItsOwnRectangleATouchLeavesTheBackgroundAtTheAnchor) {
    Stage s;
    engine::GameObject& bare = s.engine.CreateObject("Bare", &s.canvas.transform());
    engine::GameObject& bg = s.engine.CreateObject("Background", &bare.transform());
    auto& bgRect = bg.AddComponent<engine::RectTransform>();
    bgRect.sizeDelta = {2 * kRadius, 2 * kRadius};
    // The offset start makes the result telling: the touch puts the background on its anchor at 0
    // instead of leaving it at {30, 40}.
    bgRect.anchoredPosition = {30.f, 40.f};
    auto& j = bare.AddComponent<gameplay::FloatingJoystickManual>();
    j.background = &bgRect;
    s.engine.Tick();
    // A canvas and a background are enough here: neither the missing rectangle nor the unset
    // handle makes the joystick unusable.
    ASSERT_TRUE(j.usable());
    engine::PointerEventData touch;
    touch.position = kTouch;
    j.OnPointerDown(touch);
    EXPECT_EQ(bgRect.anchoredPosition, Vec2(0.f));
}

}  // namespace

// The held direction keys on a marked joystick: a deflection to the rim, through the same input a
// finger sets; a finger takes over while it holds the joystick; an unmarked joystick ignores them.
TEST(JoystickTest, HeldKeysDeflectAMarkedJoystickToItsRimUntilAFingerTakesOver) {
    Stage s;
    Stage::Parts p = s.Make<gameplay::FloatingJoystickAuto>(s.canvas);
    p.joystick->axisOptions = JoystickAxisOptions::Horizontal;
    p.joystick->gameObject().AddComponent<engine::KeyboardJoystickTarget>();
    s.engine.Tick();
    engine::Input& keys = s.engine.input();

    keys.SetKeyHeld(engine::Key::Right, true);
    keys.SetKeyHeld(engine::Key::Up, true);  // the auto joystick reports x only
    s.engine.Tick();
    EXPECT_EQ(p.joystick->input, Vec2(1.f, 0.f));
    EXPECT_EQ(p.joystick->Horizontal(), 1.f);
    EXPECT_NEAR(p.handle->anchoredPosition.x, kRadius, 1e-4f);
    EXPECT_NEAR(p.handleImage->color.a, 60.f / 255.f, 1e-6f) << "shown as when touched";
    EXPECT_EQ(s.engine.prefs().GetInt("JoystickTut"), 1);

    // A finger holds it: its drag counts, and its release zeroes the input while the key is held.
    s.Drag(0, kTouch, {-0.5f, 0});
    s.engine.Tick();
    EXPECT_NEAR(p.joystick->input.x, -0.5f, 1e-5f);
    s.Pointer(0, PointerPhase::Up, kTouch);
    s.engine.Tick();
    EXPECT_EQ(p.joystick->input, Vec2(1.f, 0.f)) << "the keys steer again once the finger is off";

    keys.SetKeyHeld(engine::Key::Right, false);
    keys.SetKeyHeld(engine::Key::Up, false);
    s.engine.Tick();
    EXPECT_EQ(p.joystick->input, Vec2(0.f));
    EXPECT_EQ(p.handle->anchoredPosition, Vec2(0.f));
    EXPECT_EQ(p.handleImage->color.a, 0.f);

    // Two keys on a two-axis joystick: the diagonal, at unit length; unmarked, the keys do nothing.
    for (bool marked : {false, true}) {
        Stage m;
        Stage::Parts manual = m.Make<gameplay::FloatingJoystickManual>(m.canvas);
        if (marked) manual.joystick->gameObject().AddComponent<engine::KeyboardJoystickTarget>();
        m.engine.Tick();
        m.engine.input().SetKeyHeld(engine::Key::Left, true);
        m.engine.input().SetKeyHeld(engine::Key::Up, true);
        m.engine.Tick();
        EXPECT_NEAR(manual.joystick->input.x, marked ? -std::sqrt(0.5f) : 0.f, 1e-5f);
        EXPECT_NEAR(manual.joystick->input.y, marked ? std::sqrt(0.5f) : 0.f, 1e-5f);
    }
}
