#pragma once
// Marks an on-screen joystick that the desktop keyboard drives: while no finger holds it, the
// joystick takes the held direction keys (A/D or left/right, W/S or up/down, as the input backend
// holds Key::Left, Right, Up and Down) as a deflection to its rim in that direction. Keys and
// touch then reach the runner through the joystick's one input, so a held key steers exactly as
// a finger dragged to the rim. Plain data: harmless headless.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Input;

class KeyboardJoystickTarget : public Component {
public:
    // The held keys' direction this frame, each component -1, 0 or 1 ((0, 0) when none or when
    // opposite keys cancel).
    static Vec2 HeldDirection(const Input& input);
};

}  // namespace engine
