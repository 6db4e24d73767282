#pragma once
// A volume over a platform's edge: a runner leaving it jumps. The player's runner only does so in
// the auto-run race (not in the open world or with its manual test switch).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace gameplay {

class PlayerScript;

class EdgeWall : public engine::Component {
public:
    engine::Handle<PlayerScript> player;  // looked up when the scene starts

    void Start() override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace gameplay
