#pragma once
// What an open-world challenge level keeps about itself: where the player starts it, how many of
// its checkpoints have been reached and how many win it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace play {

class LevelStats : public engine::Component {
public:
    engine::Handle<engine::GameObject> playerTransform;  // scene value: the player's start of this level
    int checkPointCounterRemaining = 0;  // checkpoints reached so far (it counts up despite its name)
    int totalCheckPointCounter = 0;      // scene value: reached checkpoints needed to win
    // Scene value: the level's checkpoint chain in order. Selecting the level again shows only the
    // first, so a replayed level starts its chain over.
    std::vector<engine::Handle<engine::GameObject>> checkPoints;

    // Back to the level's first checkpoint with nothing reached.
    void ResetProgress() {
        checkPointCounterRemaining = 0;
        for (size_t k = 0; k < checkPoints.size(); ++k)
            if (checkPoints[k]) checkPoints[k]->SetActive(k == 0);
    }
};

}  // namespace play
