#pragma once
// An environment zone on the course: running into it freezes the level and opens the UI's
// environment pop-up (the rooftops or the open world).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace play {

class SelectEnv : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Handle<engine::GameObject> self_;
};

}  // namespace play
