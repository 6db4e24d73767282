#pragma once
// Marks an on-screen joystick that the desktop keyboard may drive: while WASD or the arrow keys are
// held, the input backend places a virtual finger (pointer kKeyboardPointerId) at the centre of
// the first active target's screen rectangle and moves it left, right, up or down (diagonally for
// two keys), so the joystick's own touch path runs. Plain data: no backend behind it, harmless
// headless.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class KeyboardJoystickTarget : public Component {
public:
    static constexpr int kKeyboardPointerId = 9;

    // Screen pixels, origin bottom-left: where the virtual finger goes down, used when the object
    // has no RectTransform (with one, its screen rectangle is the target).
    Vec2 screenMin{0.f};
    Vec2 screenMax{0.f};
    // How far the finger moves from the centre, as a fraction of the shorter half side.
    float deflection = 0.8f;

    // The target's screen rectangle now; false when it is empty.
    bool ScreenRect(Vec2& min, Vec2& max) const;
};

}  // namespace engine
