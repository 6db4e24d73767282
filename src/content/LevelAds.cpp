#include "content/LevelAds.h"

#include "content/AdOverlayView.h"
#include "content/AdsLabStarter.h"
#include "content/AdsPackage.h"
#include "monetization/AdsManager.h"

namespace content {

void EnsureLevelAds(engine::Engine& e) {
    AdOverlayView::Ensure(e);
    if (coinlume::AdsManager::instance) return;
    EnsureAdsPackage(e, Attribution::AtOnce);
    e.CreateObject("AdsStarter").AddComponent<AdsLabStarter>();
}

}  // namespace content
