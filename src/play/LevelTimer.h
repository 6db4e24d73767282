#pragma once
// The countdown of an open-world challenge level. Only the completion flag the checkpoints set is
// here so far; the countdown comes with the HUD work.
#include "engine/core/Component.h"

namespace play {

class LevelTimer : public engine::Component {
public:
    bool islevelComplete = false;  // the level was won: the countdown stops
};

}  // namespace play
