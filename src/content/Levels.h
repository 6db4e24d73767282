#pragma once
// The rooftop courses of the level scenes, as data for BuildRace.
#include "content/Course.h"

namespace content {

// Level 1, the tutorial: every obstacle once, with the hint panel explaining the moves.
Course Level1Course();

}  // namespace content
