#pragma once
// The test arena, a named scene outside the build: a flat rooftop with a corridor of side walls,
// a wall ahead with a ledge on top, a gap and a landing roof one step higher. The runner runs it in
// auto mode with the strafe joystick, or in manual mode with the walking joystick and an orbit
// camera.
#include "engine/core/Engine.h"

namespace content {

// Course landmarks (world units; the start roof's top is y = 0).
namespace arena {
inline constexpr float kStartZ = 0.f;
inline constexpr float kCorridorFrom = 8.f, kCorridorTo = 18.f;
inline constexpr float kCorridorHalfWidth = 1.5f;  // inner faces of the side walls at x = ±1.5
inline constexpr float kWallZ = 30.f;              // the front face of the wall ahead
inline constexpr float kWallHeight = 5.f;          // its top is the ledge
inline constexpr float kLedgeEndZ = 45.f;
inline constexpr float kGap = 1.5f;
inline constexpr float kLandingStep = 0.4f;  // the landing roof stands this much above the ledge
inline constexpr float kLandingEndZ = 80.f;
}  // namespace arena

void BuildArena(engine::Engine& engine, bool manual);

}  // namespace content
