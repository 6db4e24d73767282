#pragma once
// The AppLovin MAX adapter, the first-choice network for banners, MRECs, interstitials and rewarded
// videos: starts the SDK after consent and passes the consent state on, keeps one auto-refreshing
// banner and MREC and one interstitial, rewarded video and app-open ad loading, retries a failed
// interstitial or rewarded load once per failure streak, reports revenue, and starts AdMob 3 s of
// real time after MAX is ready.
//
// Threads: every operation runs on the main thread. The SDK raises its events on its own thread.
// The reactions that touch the adapter or the game are posted to the main-thread queue and find the
// adapter through a handle (a destroyed adapter is never touched); the retry flags live in a block
// shared with the handlers and are tested and cleared atomically on the SDK's thread; the revenue
// reports run on the SDK's thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "monetization/AdNetworkBase.h"
#include "monetization/FullScreenKind.h"
#include "sdk/max/MaxTypes.h"

namespace applovin {
class MaxSdk;
}

namespace coinlume {

class AdsManager;

class AdNetworkAppLovin : public AdNetworkBase {
public:
    static constexpr float kRetrySeconds = 2.f;          // game time
    static constexpr float kFirstRewardedSeconds = 5.f;  // real time
    static constexpr float kAdmobStartSeconds = 3.f;     // real time

    AdNetworkAppLovin();
    ~AdNetworkAppLovin() override;

    std::string BannerID, MrecID, InterstitialID, RewardedID, AppopenID;
    bool bannerCreated = false, bannerLoaded = false;
    bool mrecCreated = false, mrecLoaded = false;
    bool MrecStatus = false;         // this adapter's own wish to show its MREC
    bool ShowAppOpenOnLoad = false;  // scene value; switched by the manager's SetAppOpenAutoShow
    bool m_IsShowingAppOpenAd = false;
    int isTablet = -1;  // -1 not asked yet, 1 tablet, 0 not

    // The next failed load of the format is retried once (see the retry rule in the .cpp).
    bool reqInterstitialOnFail() const;
    bool reqRewardedOnFail() const;

    void Initialize() override;
    bool HasInterstitial(bool doRequest) override;
    bool HasRewarded(bool doRequest) override;

    void InitializeBannerAds();
    void InitializeMrecAds();
    bool HasBanner();
    bool isRectBannerAvailable();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void UpdateBannerPosition(applovin::AdViewPosition pos);
    void ShowMrec();
    void HideMrec();
    void DestroyMrec();
    void UpdateMrecPosition(applovin::AdViewPosition pos);
    void ShowInterstitial();
    void ShowRewardedAd();
    void ShowAppOpen();
    bool IsAppOpenAvailable();
    bool IsTablet();
    // The ads manager's time limit ended a show that never reported back.
    void OnFullScreenTimedOut(FullScreenKind kind);

    // Loads by name (the retries are delayed calls "RequestInterstitial" and "RequestRewardedAd").
    void RequestInterstitial();
    void RequestRewardedAd();

    std::span<const engine::MethodEntry> InvokableMethods() const override;
    void OnDestroy() override;

private:
    struct Shared;  // state the SDK-thread handlers may touch

    void OnSdkInitialized();
    void PrepareInterstitial();
    void PrepareRewarded();
    void PrepareAppOpen();
    void OnAppOpenLoaded();
    void OnInterstitialEnded();
    void EndRewardedVideo();
    void UnsubscribeBanner();
    void UnsubscribeMrec();
    void UnsubscribeAll();
    applovin::MaxSdk& Sdk();
    engine::Handle<AdNetworkAppLovin> Self() { return engine::Handle<AdNetworkAppLovin>(this); }

    std::shared_ptr<Shared> shared_;
    // Each subscription's removal, grouped so that a destroyed banner or MREC drops its own.
    using Unsubscribe = std::function<void()>;
    std::vector<Unsubscribe> bannerSubs_, mrecSubs_, otherSubs_;
    Unsubscribe appOpenLoadedSub_;
    bool initializeCalled_ = false;
    // The rewarded requests (the manager's serials) of the video on screen and of the one that ended
    // last; 0: none.
    std::uint64_t rewardShowing_ = 0;
    std::uint64_t rewardEnded_ = 0;
    bool rewardDisplayed_ = false;  // the video on screen has raised its displayed event
};

}  // namespace coinlume
