#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/InputTranslator.h"
#include "engine/platform/KeyboardJoystickTarget.h"
#include "engine/present/Canvas.h"
#include "engine/present/EventSystem.h"
#include "engine/present/Image.h"
#include "engine/present/RectTransform.h"

using namespace engine;

namespace {

// Records the pointer ids of the downs and drags that reach it through the event system.
struct TouchRecorder : Component, IPointerDownHandler, IDragHandler {
    std::vector<int> downs, drags;
    void OnPointerDown(const PointerEventData& e) override { downs.push_back(e.pointerId); }
    void OnDrag(const PointerEventData& e) override { drags.push_back(e.pointerId); }
};

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    // The type field is shared by the members of the SDL_Event union, so setting it here also sets
    // what a reader sees as e.type.
    e.tfinger.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;  // normalised, origin top-left
    e.tfinger.y = y;
    return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.key.type = type;
    e.key.keysym.sym = key;
    return e;
}

struct InputTranslatorTest : ::testing::Test {
    Engine engine;
    // Built from the engine, so it must be declared after it; it is also destroyed first.
    InputTranslator input{engine};
    void SetUp() override {
        engine.application().screenWidth = 1920;
        engine.application().screenHeight = 1080;
        // The translator needs the same size as the application: fingers arrive as fractions and
        // are turned into pixels, so 0.25 becomes 480 on a width of 1920.
        input.SetScreen(1920, 1080);
    }
    // One frame: the events are translated, then the engine's frame takes what they queued.
    void Frame(std::initializer_list<SDL_Event> events) {
        // An empty list still runs a whole frame, which is how the tests let one-frame values
        // expire.
        for (const SDL_Event& e : events) input.Handle(e);
        input.EndFrame();
        engine.Tick();
    }
    TouchRecorder& Panel(GameObject& canvas, Vec2 min, Vec2 size) {
        GameObject& o = engine.CreateObject("panel", &canvas.transform());
        auto& rt = o.AddComponent<RectTransform>();
        // With anchors and pivot in the same corner, the position is that corner of the panel and
        // sizeDelta its full size.
        rt.anchorMin = rt.anchorMax = rt.pivot = {0.f, 0.f};
        rt.anchoredPosition = min;
        rt.sizeDelta = size;
        o.AddComponent<Image>();
        return o.AddComponent<TouchRecorder>();
    }
};

TEST_F(InputTranslatorTest, TwoFingersReachTheEventSystemWithTheirOwnPointerIds) {
    engine.CreateObject("EventSystem").AddComponent<EventSystem>();
    GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    // Left and right halves of the screen (canvas units equal pixels at 1920×1080).
    TouchRecorder& left = Panel(canvas, {0.f, 0.f}, {960.f, 1080.f});
    TouchRecorder& right = Panel(canvas, {960.f, 0.f}, {960.f, 1080.f});

    // The fingers land at x = 480 and x = 1440, one in each half. SDL's ids are arbitrary numbers;
    // pointer ids are handed out from 1 in order of arrival.
    Frame({Finger(SDL_FINGERDOWN, 501, 0.25f, 0.5f), Finger(SDL_FINGERDOWN, 777, 0.75f, 0.5f)});
    // A move of 0.02 is about 38 px, enough to count as a drag, and leaves both fingers on their
    // panels.
    Frame({Finger(SDL_FINGERMOTION, 501, 0.27f, 0.5f), Finger(SDL_FINGERMOTION, 777, 0.77f, 0.5f)});
    Frame({});

    EXPECT_EQ(left.downs, std::vector<int>{1});
    EXPECT_EQ(right.downs, std::vector<int>{2});
    EXPECT_EQ(left.drags, std::vector<int>{1});
    EXPECT_EQ(right.drags, std::vector<int>{2});
    EXPECT_EQ(engine.input().touchCount(), 2);

    // A lifted finger frees its id; the next finger takes it.
    Frame({Finger(SDL_FINGERUP, 501, 0.27f, 0.5f)});
    Frame({Finger(SDL_FINGERDOWN, 900, 0.1f, 0.5f)});
    Frame({});
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(left.downs, (std::vector<int>{1, 1}));
    // The finger 777 was not lifted, so it counts together with the new one.
    EXPECT_EQ(input.activeFingers(), 2);
}

TEST_F(InputTranslatorTest, TwoFingerDragAndPinchDriveTheMouseAxesForOneFrame) {
    Frame({Finger(SDL_FINGERDOWN, 1, 0.4f, 0.5f), Finger(SDL_FINGERDOWN, 2, 0.6f, 0.5f)});
    // Both fingers 96 px right and 54 px up (SDL's y grows downward): the centre moves as much.
    Frame({Finger(SDL_FINGERMOTION, 1, 0.45f, 0.45f), Finger(SDL_FINGERMOTION, 2, 0.65f, 0.45f)});
    EXPECT_NEAR(engine.input().GetAxis("Mouse X"), 96.f * InputTranslator::kPixelToAxis, 1e-3f);
    EXPECT_NEAR(engine.input().GetAxis("Mouse Y"), 54.f * InputTranslator::kPixelToAxis, 1e-3f);
    // Both fingers moved alike, so their distance is unchanged and there is no pinch.
    EXPECT_NEAR(engine.input().GetAxis("Mouse ScrollWheel"), 0.f, 1e-4f);

    // Spreading apart by 192 px zooms in; the centre stays.
    Frame({Finger(SDL_FINGERMOTION, 1, 0.40f, 0.45f), Finger(SDL_FINGERMOTION, 2, 0.70f, 0.45f)});
    // The distance grows from 0.2 to 0.3 of the width, 384 to 576 px. The centre stays at 0.55, so
    // the drag axes read zero in the same frame.
    EXPECT_NEAR(engine.input().GetAxis("Mouse ScrollWheel"), 192.f * InputTranslator::kPinchToAxis, 1e-3f);
    EXPECT_NEAR(engine.input().GetAxis("Mouse X"), 0.f, 1e-3f);

    Frame({});
    // Compared exactly, because the axes must be reset and not merely fade.
    EXPECT_EQ(engine.input().GetAxis("Mouse X"), 0.f);
    EXPECT_EQ(engine.input().GetAxis("Mouse ScrollWheel"), 0.f);
}

TEST_F(InputTranslatorTest, EitherKeyOfADirectionHoldsItUntilBothAreUp) {
    Frame({KeyEvent(SDL_KEYDOWN, SDLK_d)});
    EXPECT_TRUE(engine.input().GetKeyDown(Key::Right));
    EXPECT_EQ(KeyboardJoystickTarget::HeldDirection(engine.input()), Vec2(1.f, 0.f));
    Frame({KeyEvent(SDL_KEYDOWN, SDLK_RIGHT), KeyEvent(SDL_KEYDOWN, SDLK_w)});
    EXPECT_EQ(KeyboardJoystickTarget::HeldDirection(engine.input()), Vec2(1.f, 1.f));
    // Releasing D leaves the arrow holding the direction.
    Frame({KeyEvent(SDL_KEYUP, SDLK_d)});
    EXPECT_TRUE(engine.input().GetKey(Key::Right));
    // Opposite keys cancel.
    Frame({KeyEvent(SDL_KEYDOWN, SDLK_a), KeyEvent(SDL_KEYUP, SDLK_w), KeyEvent(SDL_KEYDOWN, SDLK_DOWN)});
    EXPECT_EQ(KeyboardJoystickTarget::HeldDirection(engine.input()), Vec2(0.f, -1.f));
    Frame({KeyEvent(SDL_KEYUP, SDLK_RIGHT), KeyEvent(SDL_KEYUP, SDLK_a), KeyEvent(SDL_KEYUP, SDLK_DOWN)});
    EXPECT_EQ(KeyboardJoystickTarget::HeldDirection(engine.input()), Vec2(0.f));
    EXPECT_TRUE(engine.input().pointerEvents().empty()) << "keys make no touches";
}

TEST_F(InputTranslatorTest, KeysAndWindowEventsMapToTheGameKeysAndApplicationEvents) {
    Frame({KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK), KeyEvent(SDL_KEYDOWN, SDLK_SPACE)});
    EXPECT_TRUE(engine.input().GetKeyDown(Key::Back));
    EXPECT_TRUE(engine.input().GetKeyDown(Key::Jump));
    // The key is still held: the down state lasts one frame, while GetKey stays true until the
    // key-up.
    Frame({});
    EXPECT_FALSE(engine.input().GetKeyDown(Key::Jump));
    EXPECT_TRUE(engine.input().GetKey(Key::Jump));
    Frame({KeyEvent(SDL_KEYUP, SDLK_SPACE)});
    EXPECT_FALSE(engine.input().GetKey(Key::Jump));

    SDL_Event minimise{}, restore{}, blur{};
    minimise.window.type = restore.window.type = blur.window.type = SDL_WINDOWEVENT;
    minimise.window.event = SDL_WINDOWEVENT_MINIMIZED;
    restore.window.event = SDL_WINDOWEVENT_RESTORED;
    blur.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // Pause and focus are separate flags. The restore below ends the pause; no focus event is sent
    // with it, so focus is not checked again.
    Frame({minimise, blur});
    EXPECT_TRUE(engine.applicationPaused());
    EXPECT_FALSE(engine.applicationFocused());
    Frame({restore});
    EXPECT_FALSE(engine.applicationPaused());
}

}  // namespace

namespace {

// Takes pixels, unlike Finger with its fractions. The default id stands for a real mouse;
// SDL_TOUCH_MOUSEID marks mouse events that SDL made from a touch.
SDL_Event MouseButton(Uint32 type, Sint32 x, Sint32 y, Uint32 which = 0) {
    SDL_Event e{};
    e.button.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Touch only (as on a phone, --touch): the mouse's own clicks never reach the game, the touches
// SDL makes of them (and real fingers) do, as fingers; the mouse pointer 0 is never used.
TEST_F(InputTranslatorTest, TouchOnlyDropsTheMouseAndKeepsFingers) {
    engine.CreateObject("EventSystem").AddComponent<EventSystem>();
    GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    TouchRecorder& screen = Panel(canvas, {0.f, 0.f}, {1920.f, 1080.f});
    struct Case {
        bool touchOnly;
        std::vector<int> downs;
    };
    // With the mouse allowed, the click comes in as pointer 0 and the finger as pointer 1; in
    // touch-only mode the finger alone remains. Neither list has another 0, so the mouse event
    // made from the touch must be dropped in both modes.
    for (const Case& c : {Case{false, {0, 1}}, Case{true, {1}}}) {
        SCOPED_TRACE(c.touchOnly);
        // Panel and translator are shared by both cases, so the record is emptied here, and the
        // finger lifted at the end of a case frees id 1 for the next.
        screen.downs.clear();
        input.SetTouchOnly(c.touchOnly);
        Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100)});
        Frame({MouseButton(SDL_MOUSEBUTTONUP, 100, 100)});
        // SDL's emulated touch of the same click, and the mouse event SDL makes of a touch.
        Frame({Finger(SDL_FINGERDOWN, 1, 0.05f, 0.1f),
               MouseButton(SDL_MOUSEBUTTONDOWN, 96, 108, SDL_TOUCH_MOUSEID)});
        Frame({Finger(SDL_FINGERUP, 1, 0.05f, 0.1f),
               MouseButton(SDL_MOUSEBUTTONUP, 96, 108, SDL_TOUCH_MOUSEID)});
        EXPECT_EQ(screen.downs, c.downs);
    }
}

}  // namespace
