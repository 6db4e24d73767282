#pragma once
// Turns a course (Course.h) into a rooftop level scene: level geometry on the environment layer,
// the course volumes on the trigger layer, a kill volume below everything, the player's runner and
// the opponents side by side at the start, the level controller, the race camera, the light and the
// in-level interface pieces the race uses.
#include "content/Course.h"
#include "engine/core/Engine.h"

namespace content {

void BuildRace(engine::Engine& engine, const Course& course);

// The start line and the lane spacing of the runners.
inline constexpr float kRaceStartZ = 2.f;
inline constexpr float kLaneSpacing = 1.5f;

}  // namespace content
