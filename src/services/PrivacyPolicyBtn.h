#pragma once
// A button handler that opens the privacy-policy page from any screen, through the ads manager.
#include "engine/core/Component.h"

namespace coinlume {

class PrivacyPolicyBtn : public engine::Component {
public:
    // Without an ads manager nothing opens (one log line).
    void VisitWebsite();
};

}  // namespace coinlume
