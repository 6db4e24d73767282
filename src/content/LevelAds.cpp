#include "content/LevelAds.h"

#include "content/AdOverlayView.h"
#include "content/AdsLabStarter.h"
#include "content/AdsPackage.h"
#include "engine/render/RenderSystem.h"
#include "monetization/AdsManager.h"

namespace content {

void EnsureLevelAds(engine::Engine& e) {
    // What a person sees of the stand-in ads; a run that draws nothing has no one to show them to
    // (and the view copies the SDKs' overlay model every frame).
    if (e.GetSystem<engine::RenderSystem>()) AdOverlayView::Ensure(e);
    if (coinlume::AdsManager::instance) return;
    EnsureAdsPackage(e, Attribution::AtOnce);
    e.CreateObject("AdsStarter").AddComponent<AdsLabStarter>();
}

}  // namespace content
