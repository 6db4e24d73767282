#pragma once
// Turns the open world's orbit camera to look along a challenge level's start when the level
// starts with the runner on its start point, so that the first checkpoint is ahead on the screen
// (a level that goes on after a video, with the runner elsewhere, keeps the player's view).
// Sits on the level object, next to its LevelStats.
#include "engine/core/Component.h"

namespace content {

class ChallengeStartView : public engine::Component {
public:
    static constexpr float kPitch = 15.f;   // degrees, looking down at the runner
    static constexpr float kOnStart = 1.f;  // metres from the start point that count as on it

    void OnEnable() override;
};

}  // namespace content
