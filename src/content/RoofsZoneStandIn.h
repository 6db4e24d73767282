#pragma once
// The environment zone of an open world, standing in for the level loop's environment selection
// zone until it lands: the player's runner entering it goes back to the rooftops, to the level the
// saved progression points at, as a rooftop race ("ModeIs" = 1).
#include "engine/core/Component.h"

namespace content {

class RoofsZoneStandIn : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool leaving_ = false;  // one load, however many contacts the runner makes on the way in
};

}  // namespace content
