#pragma once
// The environment zone of an open world, standing in for the level loop's environment selection
// zone until it lands: the player's runner entering it goes back to the rooftops, to the level the
// saved progression points at.
#include "engine/core/Component.h"

namespace content {

class RoofsZoneStandIn : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace content
