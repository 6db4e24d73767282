#pragma once
// The single facade of the monetization package: start-up (Firebase, consent, AppLovin MAX, then
// AdMob), the network choice per format, banner and MREC wishes with their restore steps, the
// full-screen ads with their pacing timers and the app-open rule on return from the background, and
// the per-frame drive of the package's delayed calls and main-thread queue.
//
// Created with the first scene that carries it and kept across scene changes; a later one destroys
// its own object. Every operation runs on the main thread, except OnConsentReceived (any thread).
// The game reaches it through `instance` and skips its ad calls when there is none.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "monetization/AdsManagerHooks.h"
#include "monetization/AdsManagerSettings.h"
#include "monetization/BannerWidth.h"
#include "monetization/ConnectivityHooks.h"
#include "monetization/FullScreenKind.h"
#include "monetization/MethodInvoker.h"
#include "monetization/ThreadDispatcher.h"
#include "sdk/common/InlineFunction.h"
#include "sdk/gma/GmaTypes.h"
#include "sdk/max/MaxTypes.h"

namespace coinlume {

class AdNetworkAdmob;
class AdNetworkAppLovin;
class AdmobConsentController;

// Who took the banner snapshot and hid the banners: the no-internet popup (HideAllBanners /
// ResumeAllBanners) or an app-open ad. Each holds at most once; the banners come back when the last
// hold ends.
enum class BannerHold : unsigned { Popup = 1u << 0, AppOpen = 1u << 1 };

class AdsManager : public engine::Component, public AdsManagerSettings, public AdsManagerHooks {
public:
    // Kept in place up to a handle, a member function and a few values: asking for a rewarded
    // video allocates nothing.
    using UserReward = sdk::InlineFunction<void(), 64>;
    using MaxAdPosition = applovin::AdViewPosition;

    static constexpr std::string_view Version = "4.4.0 Production";
    static constexpr std::string_view Release_Date = "February 25, 2025";
    static constexpr float APP_OPEN_COOLDOWN = 30.0f;  // seconds since application start
    static constexpr float kConsentTimeout = 30.0f;    // game-time seconds
    static constexpr int kLowMemoryMB = 2048;
    static constexpr float kRewardedGap = 1.5f;        // real-time seconds between rewarded requests
    static constexpr size_t kMaxEventNameLength = 40;  // Firebase Analytics' limit

    // The live manager, or null. Main thread.
    static inline AdsManager* instance = nullptr;

    AdsManager();
    ~AdsManager() override;

    // --- Scene values ------------------------------------------------------------------------
    bool TestAds = false;
    engine::Handle<AdNetworkAdmob> Admob;
    engine::Handle<AdNetworkAppLovin> Applovin;
    // The no-internet popup manager (a component implementing InternetPopupControl), if any.
    engine::Handle<engine::Component> InternetPanel;
    engine::Handle<AdmobConsentController> AdmobConsent;
    std::string AppID;
    std::string BannerID, InterstitialID, RewardedID, AppOpenID, MrecID;
    std::string MaxSDKKey;
    std::string MaxBanner, MaxMrec, MaxInterstitial, MaxRewarded, MaxAppopen;
    BannerWidth BannerSize = BannerWidth::Full;
    MaxAdPosition BannerPos = MaxAdPosition::TopLeft;
    MaxAdPosition MrecPos = MaxAdPosition::TopLeft;
    std::string PrivacyPolicy;  // URL of the privacy-policy page
    int NextAppOpenDelay = 0;   // seconds of game time
    // A full-screen ad that reports neither its end nor a display failure within this many seconds of
    // real time is taken as ended, so that screens waiting on isAdShowing go on.
    float FullScreenTimeLimit = 120.f;
    // Seconds of real time after MAX's start within which it must report itself initialized; after
    // that AdMob starts without it.
    float MaxStartTimeLimit = 10.f;
    // The remotely tuned fields (ShowAllAds, UseAdmobSDK, NextInterstitialDelay, ...) come from
    // AdsManagerSettings.

    // --- Run-time state ----------------------------------------------------------------------
    bool Initialized = false;
    std::atomic<bool> recevied{false};  // a consent result has been handled
    bool flag = false;                  // the MAX start step has run
    bool BannerWasActive = false;
    bool MrecWasActive = false;
    // The checker of the connectivity watch, made with the manager and ticked every frame after the
    // queues.
    std::unique_ptr<InternetCheck> InternetChecker;
    ThreadDispatcher Dispatcher;
    MethodInvoker invoker;

    // Full-screen state (timers in the clock each names).
    bool isAdShowing = false;     // a MAX interstitial from a pacing entry is on screen
    UserReward OnRewardComplete;  // the reward of the rewarded video now requested
    float InterstitialTimer = 0;  // game time
    float AppOpenTimer = 0;       // game time
    float RewardedTimer = 0;      // real time
    float lastAppOpenTime = 0;    // seconds since application start
    bool blockAppOpenOnResume = false;
    bool wasPaused = false;
    bool firstLaunch = true;

    // --- Life cycle --------------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

    // --- Start-up ----------------------------------------------------------------------------
    void Initialize() override;
    void GatherConsent();
    // Any thread while the manager lives. The first result starts MAX (through the main-thread queue).
    void OnConsentReceived(const std::string& message);
    // The AdMob start step, with the UseAdmobSDK rules.
    void InitializeAdmob();

    // --- Banners and MRECs -------------------------------------------------------------------
    void ShowAdaptiveBanner();
    void ShowAdaptiveBannerHalf();
    void HideBanner();
    void DestroyBanner();
    void RepositionBanner(MaxAdPosition pos);
    void ShowRectBanner();
    void ShowRectBannerControlled();
    void HideRectBanners();
    void DestroyMREC();
    void RepositionMREC(MaxAdPosition pos);
    void HideAllBanners() override;
    void ResumeAllBanners() override;
    // Both adapters, when an app-open ad closes: the banner (not the MREC) comes back 1 s later.
    void OnAppOpenClosed();

    bool BannerStatus() const { return bannerStatus_; }
    bool MrecStatus() const { return mrecStatus_; }
    // The MAX adapter runs these when its banner loads or fails (set when MAX starts).
    const std::function<void()>& OnMaxBannerLoaded() const { return onMaxBannerLoaded_; }
    const std::function<void()>& OnMaxBannerFailed() const { return onMaxBannerFailed_; }
    bool IsLoadingCollapsible() const;
    gma::AdPosition AdmobBannerPos() const { return ToAdmobPosition(BannerPos); }
    gma::AdPosition AdmobMrecPos() const { return ToAdmobPosition(MrecPos); }
    static gma::AdPosition ToAdmobPosition(MaxAdPosition pos);

    // --- Full-screen ads and pacing ----------------------------------------------------------
    void ShowAdmobInterstitial();
    void ShowAdmobInterstitial(const std::string& placementName, bool staticAd);
    void ShowAdmobInterstitialHalf();
    bool HasInterstitial() const;
    bool ShowRewardedAD(UserReward reward, const std::string& placementName);
    bool ShowRewardedAD(UserReward reward);
    bool HasRewarded() const;
    bool IsAdmobRewardedVideoAvailable() const { return HasRewarded(); }
    // Runs the stored reward once and forgets it.
    void InvokeReward();
    // The adapters' reward step: pays the stored reward only when it belongs to `request` (the serial
    // the request had when its video was shown), once.
    void InvokeReward(std::uint64_t request);
    // The serial of the latest rewarded request; 0 before the first. Read by an adapter when it shows.
    std::uint64_t RewardRequest() const { return rewardRequest_; }
    void ShowAppOpenAd() override;
    void SetAppOpenAutoShow(bool value) override;
    void ExtendInterstitialTime();
    void ResetInterstitialTime();
    void ExtendRewardedTime();
    void ExtendAppOpenTime();
    void ExtendOtherAdFormatsTime();
    // Placements held back since the manager started, by the rule that held them (the session
    // simulator's summary reads them).
    struct HeldBack {
        int pacingGate = 0, masterSwitch = 0, consent = 0, connectivity = 0, onScreen = 0;
    } heldBack;

    bool ReadyForNextInterstitial() const;
    bool ReadyForNextRewarded() const;
    void VisitPrivacyPolicy() override;

    // --- Utilities ---------------------------------------------------------------------------
    void ShowInternetPanel(bool value);
    void SetInternetCallback(std::function<void(bool)> onStatusChange) override;
    void LogEvent(std::string_view Event);
    AdmobConsentController* consentController() const override;
    // Logs the device's advertising id from a routine; returns none.
    std::optional<std::string> GetAdvertisingID();
    bool isTablet() const;
    int GetBannerHeight() const { return isTablet() ? 140 : 100; }
    // The remote record: the one applied, or else "AdsSettings" read and parsed now (kept, not copied
    // into the fields). A missing or broken value gives a default record, with a log line.
    const AdsRemoteSettings& RemoteSettings();
    void SetRemoteSettings(const AdsRemoteSettings& value) { m_Remote = value; }

    // Also used by the adapters when a banner or MREC is clicked.
    void PushAppOpenTimer();

    // --- Banner holds (the popup's through HideAllBanners/ResumeAllBanners) --------------------
    // Takes the snapshot of the wishes unless a hold is already active, then hides every banner and
    // MREC. Holding twice for the same owner is one hold.
    void HoldBanners(BannerHold owner);
    // Ends the owner's hold; true when no hold is left (the caller then restores what it restores).
    bool ReleaseBanners(BannerHold owner);
    bool BannersHeld() const { return bannerHolds_ != 0; }
    bool BannersHeldBy(BannerHold owner) const { return (bannerHolds_ & static_cast<unsigned>(owner)) != 0; }
    // An app-open ad that failed to show: its hold ends and nothing is restored.
    void OnAppOpenFailed();

    // --- One full-screen ad at a time --------------------------------------------------------
    // The adapters report each show they start and each end (hidden, closed, display failed).
    void FullScreenStarted(AdNetworkId network, FullScreenKind kind);
    void FullScreenEnded(AdNetworkId network, FullScreenKind kind);
    // An interstitial, rewarded or app-open ad of either network is on screen or being shown.
    bool IsFullScreenShowing() const;
    bool IsAppOpenShowing() const;

protected:
    void OnRemoteApplied(bool showAllAdsBefore) override;

private:
    void MaxStartStep();
    // True (with a log line naming `entry`) while a full-screen ad of either network is on screen.
    bool RefusedForFullScreen(const char* entry) const;
    // Ends the full-screen ads that have been on screen longer than FullScreenTimeLimit.
    void CheckFullScreenTimeLimit();
    void TakeBannerSnapshot();
    engine::Routine AdvertisingIdRoutine();
    // Sets the pacing state of a full-screen show on either network.
    void MarkFullScreenShow();
    AdNetworkAdmob* admob() const;
    AdNetworkAppLovin* max() const;
    float GameTime() const;
    float RealTime() const;

    bool duplicate_ = false;
    unsigned bannerHolds_ = 0;  // BannerHold bits
    // The popup held the banners at some point since the first hold of the current snapshot: the
    // snapshot's MREC comes back when the last hold ends, even when that is an app-open ad's.
    bool popupJoinedHold_ = false;
    bool admobStartRun_ = false;  // the AdMob start step has run (it runs once)
    // Real time at which each network's full-screen show started, per kind; negative: none showing.
    std::array<std::array<float, 3>, 2> fullScreenSince_{{{-1.f, -1.f, -1.f}, {-1.f, -1.f, -1.f}}};
    std::uint64_t rewardRequest_ = 0;
    bool rewardRequestShown_ = false;  // the current request's video went on screen
    // Earlier requests whose video was shown and whose reward may still arrive (a phone may report
    // it after the next request); at most kEarlierRewards, the oldest dropped first.
    static constexpr size_t kEarlierRewards = 4;
    std::vector<std::pair<std::uint64_t, UserReward>> earlierRewards_;
    std::unordered_set<std::string> longEventNamesWarned_;
    bool bannerStatus_ = false;
    bool mrecStatus_ = false;
    std::function<void()> onMaxBannerLoaded_;
    std::function<void()> onMaxBannerFailed_;
};

}  // namespace coinlume
