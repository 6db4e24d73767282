#pragma once
// What an open-world challenge level keeps about itself: where the player starts it and how many
// of its checkpoints have been reached. Only the fields the level run and the checkpoints need are
// here so far; the level's rewards come with the HUD work.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace play {

class LevelStats : public engine::Component {
public:
    engine::Handle<engine::GameObject> playerTransform;  // scene value: the player's start of this level
    int checkPointCounterRemaining = 0;  // checkpoints reached so far (it counts up despite its name)
    int totalCheckPointCounter = 0;      // scene value: reached checkpoints needed to win
};

}  // namespace play
