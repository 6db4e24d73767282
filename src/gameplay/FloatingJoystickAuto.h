#pragma once
// The auto-mode joystick of the in-level UI (its horizontal axis strafes the runner).
#include "gameplay/FloatingJoystick.h"
#include "gameplay/JoystickAuto.h"

namespace gameplay {

class FloatingJoystickAuto final : public FloatingJoystick<JoystickAuto> {};

}  // namespace gameplay
