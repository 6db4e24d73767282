#pragma once
// Turns SDL events into the engine's input: the mouse is pointer 0, touch fingers get pointer ids
// of their own (1, 2, ...), Escape and the Android back key are Key::Back, Space Key::Jump,
// Enter Key::Submit, and the named axes "Mouse X", "Mouse Y", "Mouse ScrollWheel" come from
// right-button mouse drags, the wheel, two-finger drags and pinches. Window events raise the
// application's pause and focus; a phone's lifecycle events arrive as SDL gives them (focus lost,
// will / did enter background; will / did enter foreground, focus gained): entering the background
// pauses the game and writes the preference store at once, the return resumes it, a low-memory
// warning reaches the Application, and "terminating" saves and quits. Main thread; fed by
// PlatformSystem, or by tests directly.
#include <SDL2/SDL_events.h>

#include <array>
#include <cstdint>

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
    // mouse then acts as a finger; the keyboard's virtual finger stays).
    void SetTouchOnly(bool touchOnly) { touchOnly_ = touchOnly; }
    bool touchOnly() const { return touchOnly_; }
    void Handle(const SDL_Event& event);
    // Once per frame after the events: publishes the axes (0 when still) and moves the keyboard's
    // virtual finger (not while the game is suspended under a screen cover: the keys then are the
    // cover's).
    void EndFrame();
    // The game resumes after a screen cover: the virtual finger the cover cancelled is let go, and
    // a strafe key still held puts it down afresh in this frame (the held keys as they are now).
    void Resume();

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
    void UpdateKeyboardJoystick();

    Engine& engine_;
    int width_ = 1280, height_ = 720;
    float pixelsPerPoint_ = 1.f;
    std::array<Finger, kMaxFingers> fingers_{};
    bool mouseDown_ = false, rightDrag_ = false, minimized_ = false;
    Vec2 axisDelta_{0.f};
    float wheel_ = 0.f;
    bool leftHeld_ = false, rightHeld_ = false, upHeld_ = false, downHeld_ = false;
    bool keyboardFingerDown_ = false;
    Vec2 keyboardFinger_{0.f};
};

}  // namespace engine
