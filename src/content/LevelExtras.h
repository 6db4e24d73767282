#pragma once
// What the level scenes add to their courses: the selection zones and the start screen's caption.
#include "content/RaceScene.h"

namespace content {

// Level 1: a character zone after the vault and an environment zone before the zipline.
RaceExtras Level1Extras();
// Any rooftop level (1-10): its caption and the zones placed on it (levels 1, 3, 6 and 9 have one
// or two; a zone sits where the roof is clear of obstacles, so a runner crosses it at full speed).
RaceExtras LevelExtras(int level);

}  // namespace content
