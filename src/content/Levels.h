#pragma once
// The rooftop courses of the level scenes, as data for BuildRace.
#include "content/Course.h"

namespace content {

inline constexpr int kCourseCount = 10;

// Level 1, the tutorial: every obstacle once, with the hint panel explaining the moves.
Course Level1Course();
// Level 1 to kCourseCount; anything else gives level 1. Later courses are longer, with wider gaps,
// higher walls, more boosters and glass, and a look of their own.
Course LevelCourse(int level);

}  // namespace content
