#pragma once
// The base of the splash's loading components: started once the privacy policy is accepted.
#include "engine/core/Component.h"

namespace coinlume {

class SplashCallback : public engine::Component {
public:
    virtual void OnPolicyAccepted() = 0;
};

}  // namespace coinlume
