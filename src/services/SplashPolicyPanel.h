#pragma once
// The privacy-policy panel of the first start: an accept button, a button that opens the policy
// page, and the panel's canvas. Main thread.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/present/Button.h"
#include "engine/present/Canvas.h"

namespace coinlume {

class SplashPolicyPanel : public engine::Component {
public:
    // Set in the panel.
    engine::Handle<engine::Button> m_AcceptBtn;
    engine::Handle<engine::Button> m_PolicyBtn;
    engine::Handle<engine::Canvas> m_Canvas;

    void SetListeners(std::function<void()> onAccept, std::function<void()> onVisit);
    void HideCanvas();
};

}  // namespace coinlume
