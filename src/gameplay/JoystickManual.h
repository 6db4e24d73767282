#pragma once
// The manual-mode joystick: every touch counts (the latest finger down takes over), and readings
// are always the raw input (the snap settings have no effect).
#include "gameplay/Joystick.h"

namespace gameplay {

class JoystickManual : public Joystick {
public:
    JoystickManual() : Joystick(/*firstTouchOnly=*/false, /*snapsReadings=*/false) {}
};

}  // namespace gameplay
