/*
 * Connects the accept and policy buttons to the given callbacks and hides the panel by disabling
 * its canvas; a handle that resolves to nothing is skipped.
 */
#include "services/SplashPolicyPanel.h"

namespace coinlume {

void SplashPolicyPanel::SetListeners(std::function<void()> onAccept, std::function<void()> onVisit) {
    if (engine::Button* accept = m_AcceptBtn.get()) accept->onClick.AddListener(std::move(onAccept));
    if (engine::Button* policy = m_PolicyBtn.get()) policy->onClick.AddListener(std::move(onVisit));
}

void SplashPolicyPanel::HideCanvas() {
    if (engine::Canvas* canvas = m_Canvas.get()) canvas->SetEnabled(false);
}

}  // namespace coinlume
