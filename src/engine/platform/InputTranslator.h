#pragma once
// Turns SDL events into the engine's input: the mouse is pointer 0, touch fingers get pointer ids
// of their own (1, 2, ...), Escape and the Android back key are Key::Back, Space Key::Jump,
// Enter Key::Submit, A/D or the left/right arrows Key::Left/Right, W/S or the up/down arrows
// Key::Up/Down (held while either of the pair is down; a marked joystick reads them, see
// KeyboardJoystickTarget), and the named axes "Mouse X", "Mouse Y", "Mouse ScrollWheel" come from
// right-button mouse drags, the wheel, two-finger drags and pinches. Window events raise the
// application's pause and focus; a phone's lifecycle events arrive as SDL gives them (focus lost,
// will / did enter background; will / did enter foreground, focus gained): entering the background
// pauses the game and writes the preference store at once, the return resumes it, a low-memory
// warning reaches the Application, and "terminating" saves and quits. Main thread; fed by
// PlatformSystem, or by tests directly.
#include <SDL2/SDL_events.h>

#include <array>
#include <cstdint>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace engine {

class Engine;

class InputTranslator {
public:
    // Axis units: mouse and two-finger drags give 0.1 per pixel, like a desktop mouse axis;
    // a wheel notch gives 0.1; a pinch gives 0.002 per pixel of change in finger distance.
    static constexpr float kPixelToAxis = 0.1f;
    static constexpr float kWheelToAxis = 0.1f;
    static constexpr float kPinchToAxis = 0.002f;
    static constexpr int kMaxFingers = 8;

    explicit InputTranslator(Engine& engine) : engine_(engine) {}

    // Drawable size in pixels and the ratio of drawable pixels to window points.
    void SetScreen(int widthPixels, int heightPixels, float pixelsPerPoint = 1.f);
    // Touch only, as on a phone: the mouse's own events are dropped (with SDL's touch emulation a
    // mouse then acts as a finger; the keys stay).
    void SetTouchOnly(bool touchOnly) { touchOnly_ = touchOnly; }
    bool touchOnly() const { return touchOnly_; }
    void Handle(const SDL_Event& event);
    // Once per frame after the events: publishes the axes (0 when still).
    void EndFrame();

    int activeFingers() const;

private:
    struct Finger {
        SDL_FingerID id = 0;
        int pointerId = -1;  // -1: slot free
        Vec2 position{0.f};
    };
    bool touchOnly_ = false;
    void HandleKey(const SDL_KeyboardEvent& key);
    void HandleWindow(const SDL_WindowEvent& window);
    void HandleFinger(const SDL_TouchFingerEvent& finger);
    void HandleMouseButton(const SDL_MouseButtonEvent& button);
    void HandleMouseMotion(const SDL_MouseMotionEvent& motion);
    Vec2 FromWindowPoints(int x, int y) const;
    Vec2 FromNormalized(float x, float y) const;
    Finger* FindFinger(SDL_FingerID id);
    void TwoFingerGesture(Vec2 before0, Vec2 before1);
    static unsigned DirectionBits(Key k);

    Engine& engine_;
    int width_ = 1280, height_ = 720;
    float pixelsPerPoint_ = 1.f;
    std::array<Finger, kMaxFingers> fingers_{};
    bool mouseDown_ = false, rightDrag_ = false, minimized_ = false;
    Vec2 axisDelta_{0.f};
    float wheel_ = 0.f;
    // The direction keys held now, one bit per physical key.
    enum : unsigned {
        kLetterLeft = 1u << 0,
        kArrowLeft = 1u << 1,
        kLetterRight = 1u << 2,
        kArrowRight = 1u << 3,
        kLetterUp = 1u << 4,
        kArrowUp = 1u << 5,
        kLetterDown = 1u << 6,
        kArrowDown = 1u << 7,
    };
    unsigned directionKeys_ = 0;
};

}  // namespace engine
