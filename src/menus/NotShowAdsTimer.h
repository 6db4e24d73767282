#pragma once
// Pauses the scene's ad-break timer while its object is active. Main thread.
#include "engine/core/Component.h"

namespace menus {

class NotShowAdsTimer : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Hold(bool held);
};

}  // namespace menus
