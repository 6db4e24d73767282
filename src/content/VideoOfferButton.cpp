/*
 * Matches the button's active state to rewarded-video availability on each update; a null ads
 * manager counts as not loaded.
 */
#include "content/VideoOfferButton.h"

#include "monetization/AdsManager.h"

namespace content {

void VideoOfferButton::Update() {
    if (!button) return;
    coinlume::AdsManager* ads = coinlume::AdsManager::instance;
    bool loaded = ads && ads->IsAdmobRewardedVideoAvailable();
    if (button->activeSelf() != loaded) button->SetActive(loaded);
}

}  // namespace content
