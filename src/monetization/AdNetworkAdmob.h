#pragma once
// The AdMob adapter: banners (plain and collapsible), 300x250 MRECs, interstitials, rewarded videos
// and app-open ads through the Google Mobile Ads SDK, one ad object per format. Which format is asked
// for, and when, is the ads manager's choice.
//
// Threads: every operation runs on the main thread. The SDK raises its events on its own thread;
// each reaction that touches this adapter or the game is posted to the main-thread queue and finds
// the adapter through a handle, so a destroyed adapter is never touched. The paid reports of the
// full-screen formats run on the SDK's thread: they read the slot's shared impression data and call
// the revenue reports. The banner's paid report is posted too, behind its loaded event.
#include <memory>
#include <span>
#include <string>

#include "engine/core/Handle.h"
#include "monetization/AdImpressionSlot.h"
#include "monetization/AdNetworkBase.h"
#include "monetization/FullScreenKind.h"
#include "sdk/gma/BannerView.h"
#include "sdk/gma/FullScreenAd.h"
#include "sdk/gma/GmaTypes.h"

namespace gma {
class MobileAds;
}

namespace coinlume {

class AdsManager;

class AdNetworkAdmob : public AdNetworkBase {
public:
    std::shared_ptr<gma::BannerView> bannerView;
    std::shared_ptr<gma::BannerView> mrecView;
    std::shared_ptr<gma::InterstitialAd> interstitialAd;
    std::shared_ptr<gma::RewardedAd> rewardedAd;
    std::shared_ptr<gma::AppOpenAd> appOpenAd;

    bool m_IsShowingAppOpenAd = false;
    bool BannerStatus = false;  // this adapter's own wish to show its banner
    bool LoadingAppOpen = false;
    bool ShowAppOpenOnLoad = false;  // scene value; switched by the manager's SetAppOpenAutoShow
    bool IsLoadingCollapsible = false;

    AdImpressionSlot bannerImp, mrecImp, interImp, rewardedImp, appOpenImp;
    std::string interAdUnitId, rewardAdUnitId;

    // Room for the unit ids and the request is made here: a request or a loaded ad in a race
    // allocates nothing on the main thread.
    AdNetworkAdmob();

    void Initialize() override;
    bool HasInterstitial(bool doRequest) override;
    bool HasRewarded(bool doRequest) override;

    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void SetPosition(gma::AdPosition pos);
    void ShowMREC();
    void HideMREC();
    void DestroyMREC();
    bool IsRectbannerAvailable() const { return mrecView != nullptr; }
    void ShowInterstitial();
    void ShowRewardedAd();
    void RequestRewardedAd();
    void RequestAppOpenAd();
    void ShowAppOpen();
    // Delayed call by name, 3 s of game time after a collapsible banner settled: hands the banner slot
    // back to the ads manager's choice.
    void HideBannerWithDelay();
    // The ads manager's time limit ended a show that never reported back.
    void OnFullScreenTimedOut(FullScreenKind kind);

    // Every ad request: "npa" = "0" when ads may be personalized, "1" otherwise.
    static gma::AdRequest CreateAdRequest();

    std::span<const engine::MethodEntry> InvokableMethods() const override;
    void OnDestroy() override;

private:
    void RequestBanner();
    void RequestMREC();
    void RequestInterstitial();
    // Main-thread halves of the SDK's events.
    using ViewRef = std::weak_ptr<gma::BannerView>;
    void OnBannerLoaded(const ViewRef& view);
    void OnBannerLoadFailed(const ViewRef& view);
    void OnBannerFullScreenClosed(const ViewRef& view);
    void OnMrecLoaded(const ViewRef& view);
    void OnMrecLoadFailed(const ViewRef& view);
    void OnInterstitialLoaded(const std::shared_ptr<gma::InterstitialAd>& ad);
    void OnRewardedLoaded(const std::shared_ptr<gma::RewardedAd>& ad);
    void AppOpenResponse(const std::shared_ptr<gma::AppOpenAd>& ad, bool failed);
    // Picks the unit id: the test unit in test mode, else the manager's id; empty means skip.
    std::string_view UnitFor(AnalyticsManager::AdFormatX format) const;
    // The full-screen formats' request, CreateAdRequest's kept and brought up to date in place.
    const gma::AdRequest& FullScreenRequest();
    // Logs when the requests' "npa" changes, so a log shows from when on ads went out personalized.
    void NoteRequestConsent(const gma::AdRequest& request);
    // Main thread: a full-screen load that came back without an ad.
    void OnFullScreenLoadFailed(FullScreenKind kind, const std::string& message);
    gma::MobileAds& Sdk();
    engine::Handle<AdNetworkAdmob> Self() { return engine::Handle<AdNetworkAdmob>(this); }

    bool initializeCalled_ = false;
    std::string appOpenAdUnitId_;
    gma::AdRequest fullScreenRequest_;
    char lastNpa_ = 0;  // '0' or '1' of the last request; 0 before the first
};

}  // namespace coinlume
