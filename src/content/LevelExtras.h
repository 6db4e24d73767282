#pragma once
// What the level scenes add to their courses: the selection zones and the start screen's caption.
#include "content/RaceScene.h"

namespace content {

// Level 1: a character zone after the vault and an environment zone before the zipline.
RaceExtras Level1Extras();

}  // namespace content
