#pragma once
// A button target: asks for a rewarded video and runs the scene's list of actions when the reward is
// granted. Main thread.
#include <string>

#include "engine/core/Component.h"
#include "engine/present/UiEvent.h"

namespace coinlume {

class RewardedAdAdapter : public engine::Component {
public:
    std::string PlacementName;           // scene value, for analytics
    engine::UiEvent<> OnRewardComplete;  // scene-wired actions

    void CallRewardedAd();
};

}  // namespace coinlume
