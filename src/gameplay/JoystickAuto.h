#pragma once
// The auto-mode joystick: only the first touch on it counts (until it lifts), and readings are snapped when
// snapX / snapY is set.
#include "gameplay/Joystick.h"

namespace gameplay {

class JoystickAuto : public Joystick {
public:
    JoystickAuto() : Joystick(/*firstTouchOnly=*/true, /*snapsReadings=*/true) {}
};

}  // namespace gameplay
