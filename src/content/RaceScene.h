#pragma once
// Turns a course (Course.h) into a rooftop level scene: level geometry on the environment layer,
// the course volumes on the trigger layer, a kill volume below everything, the player's runner and
// the opponents side by side at the start, the level controller, the race camera, the light and the
// in-level interface pieces the race uses.
#include <string>
#include <vector>

#include "content/Course.h"
#include "engine/core/Engine.h"

namespace content {

// A selection zone across the course (a character or an environment switch).
struct ZonePlacement {
    enum class Kind { Character, Environment };
    Kind kind = Kind::Character;
    size_t roof = 0;  // which roof of the course
    float at = 0.f;   // metres into that roof
    int offer = 0;    // character zones: the model index offered first
};

// What a level adds to its course: the start screen's caption and the zones.
struct RaceExtras {
    std::string caption;
    std::vector<ZonePlacement> zones;
};

void BuildRace(engine::Engine& engine, const Course& course);
void BuildRace(engine::Engine& engine, const Course& course, const RaceExtras& extras);

// The start line and the lane spacing of the runners.
inline constexpr float kRaceStartZ = 2.f;
inline constexpr float kLaneSpacing = 1.5f;

}  // namespace content
