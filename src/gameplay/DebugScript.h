#pragma once
// A debug label on a UI text: shows the object names of the runner's model, animator and physics
// body every frame, separated by single spaces ("none" for a reference that is not set).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}

namespace gameplay {

class PlayerScript;

class DebugScript : public engine::Component {
public:
    void Start() override;
    void Update() override;

private:
    engine::Handle<PlayerScript> player;
    engine::Handle<engine::Text> text;
};

}  // namespace gameplay
