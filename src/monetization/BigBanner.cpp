/*
 * Asks the ads manager for its rect banner on enable and hides it on disable; without a manager
 * both do nothing.
 */
#include "monetization/BigBanner.h"

#include "monetization/AdsManager.h"

namespace coinlume {

void BigBanner::OnEnable() {
    if (AdsManager::instance) AdsManager::instance->ShowRectBannerControlled();
}

void BigBanner::OnDisable() {
    if (AdsManager::instance) AdsManager::instance->HideRectBanners();
}

}  // namespace coinlume
