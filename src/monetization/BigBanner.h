#pragma once
// Shows the loading-screen MREC while its object is active. Main thread.
#include "engine/core/Component.h"

namespace coinlume {

class BigBanner : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace coinlume
