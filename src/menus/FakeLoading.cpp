/*
 * Runs one coroutine per enable that goes through the delay, the ad step and the next panel, then
 * deactivates its object. The subclass changes only which interstitial is requested, by overriding
 * ShowInterstitial. With no ads manager the ad step is skipped and the panel still opens, so the
 * player is not held up.
 */
#include "menus/FakeLoading.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "monetization/AdsManager.h"

namespace menus {

void FakeLoading::OnEnable() {
    StartCoroutine(Run());
}

void FakeLoading::ShowInterstitial(coinlume::AdsManager& ads) {
    ads.ShowAdmobInterstitialHalf();
}

void fakeloadingSimplePanelon::ShowInterstitial(coinlume::AdsManager& ads) {
    ads.ShowAdmobInterstitial();
}

engine::Routine FakeLoading::Run() {
    engine::Handle<FakeLoading> self(this);
    engine::Log::Info("[FakeLoading] Started");
    co_await engine::WaitForSeconds{startDelay};
    if (!self) co_return;
    engine::Log::Info("[FakeLoading] Delay complete");
    if (coinlume::AdsManager* ads = coinlume::AdsManager::instance) {
        engine::Log::Info("[FakeLoading] Hiding banners");
        ads->HideRectBanners();
        ads->BannerWasActive = ads->BannerStatus();
        ads->MrecWasActive = ads->MrecStatus();
        ads->HideBanner();
        ads->HideRectBanners();
        engine::Log::Info("[FakeLoading] Showing interstitial");
        ShowInterstitial(*ads);
        engine::Log::Info("[FakeLoading] Waiting for interstitial to close...");
        engine::Log::Info("[FakeLoading] Interstitial closed");
        co_await engine::WaitForSeconds{kCloseWait};
        if (!self) co_return;
        engine::Log::Info("[FakeLoading] Restoring banners");
        // Looked up again, because the manager may have gone during the wait.
        if (coinlume::AdsManager* again = coinlume::AdsManager::instance) again->ShowAdaptiveBannerHalf();
    } else {
        engine::Log::Warning("[FakeLoading] AdsManager instance is NULL");
    }
    if (Enable_Panel) {
        engine::Log::Info("[FakeLoading] Activating Enable_Panel");
        Enable_Panel->SetActive(true);
    } else {
        engine::Log::Warning("[FakeLoading] Enable_Panel is NULL");
    }
    engine::Log::Info("[FakeLoading] Done - disabling self");
    // Going inactive is also what lets the next activation call OnEnable and run the sequence
    // again.
    gameObject().SetActive(false);
}

}  // namespace menus
