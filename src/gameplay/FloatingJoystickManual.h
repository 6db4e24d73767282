#pragma once
// The manual-mode joystick of the in-level UI (its two axes walk the runner relative to the camera).
#include "gameplay/FloatingJoystick.h"
#include "gameplay/JoystickManual.h"

namespace gameplay {

class FloatingJoystickManual final : public FloatingJoystick<JoystickManual> {};

}  // namespace gameplay
