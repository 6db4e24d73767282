#pragma once
// Keeps objects inactive until the privacy policy has been accepted, then activates them once: what
// tracks the player (the attribution SDK) must not start on a first start before the player accepts.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace content {

class PolicyGate : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> activateOnAccept;

    void Update() override;
};

}  // namespace content
