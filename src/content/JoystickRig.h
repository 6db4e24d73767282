#pragma once
// The in-level UI's two floating joysticks on a canvas: each covers the lower half of the screen,
// its background (300 units across) and knob hidden until touched.
#include "engine/core/Engine.h"

namespace gameplay {
class FloatingJoystickAuto;
class FloatingJoystickManual;
}  // namespace gameplay

namespace content {

struct Joysticks {
    gameplay::FloatingJoystickAuto* autoStick = nullptr;
    gameplay::FloatingJoystickManual* manualStick = nullptr;
};

// Builds both under `canvas`; only the one for the chosen mode stays active.
Joysticks BuildJoysticks(engine::Engine& engine, engine::GameObject& canvas, bool manual);

}  // namespace content
