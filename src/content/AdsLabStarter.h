#pragma once
// Starts the monetization package when the ads lab starts, as the splash does once the privacy policy
// is accepted. Main thread.
#include "engine/core/Component.h"

namespace content {

class AdsLabStarter : public engine::Component {
public:
    void Start() override;
};

}  // namespace content
