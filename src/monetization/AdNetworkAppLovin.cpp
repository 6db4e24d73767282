/*
 * Runs five ad formats through the MAX SDK. Initialize copies the unit ids from the ads manager
 * and starts the SDK; the SDK's initialized event then leads to OnSdkInitialized, which sends
 * consent, subscribes to each format's events and begins the first loads. Event handlers run on
 * the SDK's thread, where they drop events for other unit ids, report revenue directly and post
 * the rest to the main thread through a handle. Flags and reward request numbers belong to the
 * main thread; the two retry flags are the state both threads touch. Each subscription leaves an
 * undo function, which OnDestroy runs.
 */
#include "monetization/AdNetworkAppLovin.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "monetization/AdConstants.h"
#include "monetization/AdNetworkAdmob.h"
#include "monetization/AdSdkHost.h"
#include "monetization/AdsManager.h"
#include "monetization/DebugAds.h"
#include "monetization/MethodInvoker.h"
#include "monetization/ThreadDispatcher.h"
#include "services/AdmobConsentController.h"
#include "services/FirebaseAnalytics.h"

// The retry rule: one retry per failure streak. A format's flag starts true; the first failed load
// consumes it and schedules one load 2 s of game time later; further failures are not retried; a
// readiness check that finds an ad ready arms the flag again. Loads also start whenever the ads
// manager checks with doRequest and none is ready.

namespace coinlume {
namespace {

using Format = AnalyticsManager::AdFormatX;
using applovin::AdInfo;
using applovin::ErrorInfo;

// SDK thread.
void ReportRevenue(const AdInfo& info, Format format) {
    // The record lives on this stack frame and goes out by address, so that pointer is valid only
    // until this function returns.
    MaxAdInfo ad{info.NetworkName, info.AdUnitIdentifier, info.AdFormat, info.Revenue};
    FirebaseAnalytics::SendRevenueApplovin(&ad, format);
}

// A click on a banner or MREC: returning from the advertiser must not bring an app-open ad before
// the gap. The timer is written on the main thread.
void PostClick() {
    // The manager is looked up when the task runs, not when the click arrives, because it may be
    // gone by then.
    ThreadDispatcher::Enqueue([] {
        if (AdsManager::instance) AdsManager::instance->PushAppOpenTimer();
    });
}

const char* TrueFalse(bool v) {
    return v ? "True" : "False";
}

}  // namespace

// The load-failure handlers clear these flags on the SDK's thread while the readiness checks set
// them on the main thread, hence the atomics. Handlers hold their own shared_ptr to this struct,
// so one that runs while the adapter is being destroyed still works on live memory.
struct AdNetworkAppLovin::Shared {
    std::atomic<bool> reqInterstitialOnFail{true};
    std::atomic<bool> reqRewardedOnFail{true};
};

AdNetworkAppLovin::AdNetworkAppLovin() : shared_(std::make_shared<Shared>()) {}
AdNetworkAppLovin::~AdNetworkAppLovin() = default;

bool AdNetworkAppLovin::reqInterstitialOnFail() const {
    return shared_->reqInterstitialOnFail.load();
}
bool AdNetworkAppLovin::reqRewardedOnFail() const {
    return shared_->reqRewardedOnFail.load();
}

std::span<const engine::MethodEntry> AdNetworkAppLovin::InvokableMethods() const {
    // Invoke finds its target by these strings, so they must match the names passed in the
    // load-failure handlers. The table is static because the returned span only points at it.
    static constexpr engine::MethodEntry table[] = {
        engine::Method<&AdNetworkAppLovin::RequestInterstitial>("RequestInterstitial"),
        engine::Method<&AdNetworkAppLovin::RequestRewardedAd>("RequestRewardedAd"),
    };
    return table;
}

applovin::MaxSdk& AdNetworkAppLovin::Sdk() {
    return AdSdkHost::Of(engine()).max();
}

namespace {
// Events have different types, so each subscription is reduced to a plain function that undoes it.
// That function keeps a reference to the event, which must therefore outlive the list entry; the
// id is copied.
template <class Event, class Handler>
void Subscribe(std::vector<std::function<void()>>& subs, Event& event, Handler handler) {
    auto id = event.Subscribe(std::move(handler));
    subs.push_back([&event, id] { event.Unsubscribe(id); });
}
}  // namespace

// --- Start ---------------------------------------------------------------------------------

void AdNetworkAppLovin::Initialize() {
    // A second run would add another initialized handler and start the SDK again. Nothing here
    // resets the flag, so one adapter object starts once.
    if (initializeCalled_) {
        engine::Log::Warning("AdNetworkAppLovin: Initialize called again; ignored");
        return;
    }
    initializeCalled_ = true;
    AdsManager* manager = AdsManager::instance;
    DebugAds::Log(DebugTag::Applovin, "Initializing...");
    if (manager && manager->TestAds) manager->GetAdvertisingID();
    applovin::MaxSdk& sdk = Sdk();
    // Subscribed before InitializeSdk, so the event cannot be raised before there is a handler for
    // it.
    Subscribe(otherSubs_, sdk.Callbacks().OnSdkInitializedEvent,
              [self = Self()](const applovin::SdkConfiguration&) {
                  ThreadDispatcher::EnqueueFor(self, [](AdNetworkAppLovin& a) { a.OnSdkInitialized(); });
              });
    // The ids must be in place before the initialized event is handled: the setup of each format
    // returns at once when its id is empty, leaving that format off.
    if (manager) {
        RewardedID = manager->MaxRewarded;
        InterstitialID = manager->MaxInterstitial;
        AppopenID = manager->MaxAppopen;
        BannerID = manager->MaxBanner;
        MrecID = manager->MaxMrec;
    }
    // Every event below arrives on the SDK's thread.
    sdk.SetInvokeEventsOnMainThread(false);
    sdk.SetVerboseLogging(AdConstants::UseLogs());
    sdk.InitializeSdk();
    if (manager && manager->TestAds) {
        sdk.ShowMediationDebugger();
        sdk.ShowCreativeDebugger();
        sdk.SetCreativeDebuggerEnabled(true);
    }
}

void AdNetworkAppLovin::OnSdkInitialized() {
    // The setup below is meant for one pass. A repeated event would add a second set of
    // interstitial, rewarded and app-open handlers, and each close or reward would then be handled
    // twice.
    if (isInitialized) return;
    isInitialized = true;
    applovin::MaxSdk& sdk = Sdk();
    bool personalized = AdmobConsentController::isPersonalized();
    // Consent goes in before any format is prepared, so that the first loads already follow it.
    // The two values are opposites: personalized ads give DoNotSell false and HasUserConsent true.
    sdk.SetDoNotSell(!personalized);
    sdk.SetHasUserConsent(personalized);
    DebugAds::Log(DebugTag::Applovin,
                  engine::format::Positional("DoNotSell : {0}", TrueFalse(!personalized)));
    DebugAds::Log(DebugTag::Applovin,
                  engine::format::Positional("HasUserConsent : {0}", TrueFalse(personalized)));
    FirebaseAnalytics::UpdateConsentStatus();
    PrepareRewarded();
    PrepareInterstitial();
    InitializeBannerAds();
    InitializeMrecAds();
    PrepareAppOpen();
    // AdMob starts kAdmobStartSeconds after MAX is ready. The delayed call holds a handle rather
    // than a pointer, since the manager may be destroyed during the wait.
    engine::Handle<AdsManager> manager(AdsManager::instance);
    MethodInvoker::InvokeDelayed(
        [manager] {
            if (AdsManager* m = manager.get()) m->InitializeAdmob();
        },
        kAdmobStartSeconds, true);
    DebugAds::Log(DebugTag::Applovin, "Successfully initialized");
}

// --- Banner --------------------------------------------------------------------------------

void AdNetworkAppLovin::InitializeBannerAds() {
    AdsManager* manager = AdsManager::instance;
    // Runs at start and again from HasBanner after a destroy; bannerCreated keeps a second banner,
    // and a second set of handlers, from being made while one exists.
    if (BannerID.empty() || bannerCreated || !manager) return;
    applovin::MaxSdk& sdk = Sdk();
    auto& events = sdk.Callbacks().Banner;
    auto self = Self();
    // The handlers compare against this copy because they run on the SDK's thread, while BannerID
    // is a main-thread member.
    const std::string unit = BannerID;
    Subscribe(bannerSubs_, events.OnAdLoadedEvent, [self, unit](const std::string& id, const AdInfo&) {
        // The event is common to the whole banner format, so a load for another unit id is dropped
        // here, before anything is posted.
        if (id != unit) return;
        ThreadDispatcher::EnqueueFor(self, [](AdNetworkAppLovin& a) {
            if (!a.bannerCreated) return;  // raised while the banner was being destroyed
            a.bannerLoaded = true;
            // The first call returns the manager's callback, which may be empty and is tested for
            // that; the second pair of parentheses runs it.
            if (AdsManager* m = AdsManager::instance; m && m->OnMaxBannerLoaded()) m->OnMaxBannerLoaded()();
        });
    });
    Subscribe(bannerSubs_, events.OnAdLoadFailedEvent, [self, unit](const std::string& id, const ErrorInfo&) {
        if (id != unit) return;
        ThreadDispatcher::EnqueueFor(self, [](AdNetworkAppLovin& a) {
            if (!a.bannerCreated) return;
            // A failed refresh also lands here: HasBanner then answers false until a later load
            // succeeds, though the banner itself still exists.
            a.bannerLoaded = false;
            if (AdsManager* m = AdsManager::instance; m && m->OnMaxBannerFailed()) m->OnMaxBannerFailed()();
        });
    });
    // Needs no handle to the adapter: the report uses only the event's own data and the copied
    // unit id, so it can stay on the SDK's thread.
    Subscribe(bannerSubs_, events.OnAdRevenuePaidEvent, [unit](const std::string& id, const AdInfo& info) {
        if (id == unit) ReportRevenue(info, Format::Banner);
    });
    Subscribe(bannerSubs_, events.OnAdClickedEvent, [unit](const std::string& id, const AdInfo&) {
        if (id == unit) PostClick();
    });
    // Created after the handlers are attached, so that the first load result is not missed.
    sdk.CreateBanner(BannerID, manager->BannerPos);
    if (manager->BannerSize == BannerWidth::Half) sdk.SetBannerWidth(BannerID, 320.f);
    sdk.SetBannerExtraParameter(BannerID, "adaptive_banner", "true");
    sdk.SetBannerExtraParameter(BannerID, "ad_refresh_seconds", std::to_string(manager->BannerRefreshRate));
    sdk.StartBannerAutoRefresh(BannerID);
    bannerCreated = true;
}

// Doubles as the way back after DestroyBanner. The first call then creates a new banner and
// returns false, calls go on returning false while it loads, and they return true once the loaded
// event has been handled on the main thread.
bool AdNetworkAppLovin::HasBanner() {
    if (bannerCreated) return bannerLoaded;
    if (isInitialized) InitializeBannerAds();
    return false;
}

void AdNetworkAppLovin::ShowBanner() {
    Sdk().ShowBanner(BannerID);
}

void AdNetworkAppLovin::HideBanner() {
    if (isInitialized && bannerCreated) Sdk().HideBanner(BannerID);
}

void AdNetworkAppLovin::DestroyBanner() {
    if (isInitialized) bannerLoaded = false;
    if (!bannerCreated) return;
    // Cleared before the rest, so that loaded or failed events already waiting in the main-thread
    // queue are ignored when their turn comes. HasBanner also reads it as leave to create a new
    // banner.
    bannerCreated = false;
    UnsubscribeBanner();
    Sdk().DestroyBanner(BannerID);
}

void AdNetworkAppLovin::UpdateBannerPosition(applovin::AdViewPosition pos) {
    // Without a banner the position is dropped, not remembered: a banner created later starts at
    // the manager's BannerPos.
    if (isInitialized && bannerCreated) Sdk().UpdateBannerPosition(BannerID, pos);
}

// --- MREC ----------------------------------------------------------------------------------

void AdNetworkAppLovin::InitializeMrecAds() {
    AdsManager* manager = AdsManager::instance;
    // Like the banner, the MREC can be created again after a destroy, here through
    // isRectBannerAvailable. What differs is visibility, which this adapter decides itself from
    // MrecStatus each time a load succeeds.
    if (MrecID.empty() || mrecCreated || !manager) return;
    applovin::MaxSdk& sdk = Sdk();
    auto& events = sdk.Callbacks().MRec;
    auto self = Self();
    const std::string unit = MrecID;
    Subscribe(mrecSubs_, events.OnAdLoadedEvent, [self, unit](const std::string& id, const AdInfo&) {
        if (id != unit) return;
        ThreadDispatcher::EnqueueFor(self, [](AdNetworkAppLovin& a) {
            if (!a.mrecCreated) return;
            a.mrecLoaded = true;
            // Applies the latest wish. If ShowMrec was called before the MREC existed, it only set
            // MrecStatus; the first load then reaches this line and puts the MREC on screen. A
            // HideMrec in between makes the same load stay hidden.
            if (a.MrecStatus)
                a.ShowMrec();
            else
                a.HideMrec();
        });
    });
    Subscribe(mrecSubs_, events.OnAdLoadFailedEvent, [self, unit](const std::string& id, const ErrorInfo&) {
        if (id != unit) return;
        ThreadDispatcher::EnqueueFor(self, [](AdNetworkAppLovin& a) {
            if (!a.mrecCreated) return;
            // HideMrec also clears MrecStatus, so after a failed load a later successful refresh
            // stays hidden until ShowMrec is called again.
            a.HideMrec();
            a.mrecLoaded = false;
        });
    });
    Subscribe(mrecSubs_, events.OnAdRevenuePaidEvent, [unit](const std::string& id, const AdInfo& info) {
        if (id == unit) ReportRevenue(info, Format::MRec);
    });
    Subscribe(mrecSubs_, events.OnAdClickedEvent, [unit](const std::string& id, const AdInfo&) {
        if (id == unit) PostClick();
    });
    sdk.CreateMRec(MrecID, manager->MrecPos);
    sdk.StartMRecAutoRefresh(MrecID);
    sdk.SetMRecExtraParameter(MrecID, "ad_refresh_seconds", std::to_string(manager->MRecRefreshRate));
    mrecCreated = true;
}

bool AdNetworkAppLovin::isRectBannerAvailable() {
    if (mrecCreated) return mrecLoaded;
    if (isInitialized) InitializeMrecAds();
    return false;
}

void AdNetworkAppLovin::ShowMrec() {
    MrecStatus = true;
    if (isInitialized && mrecCreated) Sdk().ShowMRec(MrecID);
}

void AdNetworkAppLovin::HideMrec() {
    MrecStatus = false;
    if (isInitialized && mrecCreated) Sdk().HideMRec(MrecID);
}

void AdNetworkAppLovin::DestroyMrec() {
    // Dropping the wish makes a recreated MREC start hidden, whatever was on screen before.
    MrecStatus = false;
    if (isInitialized) mrecLoaded = false;
    if (!mrecCreated) return;
    mrecCreated = false;
    UnsubscribeMrec();
    Sdk().DestroyMRec(MrecID);
}

void AdNetworkAppLovin::UpdateMrecPosition(applovin::AdViewPosition pos) {
    if (isInitialized && mrecCreated) Sdk().UpdateMRecPosition(MrecID, pos);
}

// --- Interstitial --------------------------------------------------------------------------

void AdNetworkAppLovin::PrepareInterstitial() {
    // Without an id nothing is subscribed or loaded. The handlers below go into otherSubs_ and
    // stay until OnDestroy, unlike those of the banner and MREC, which end with their view.
    if (InterstitialID.empty()) return;
    auto& events = Sdk().Callbacks().Interstitial;
    auto self = Self();
    const std::string unit = InterstitialID;
    Subscribe(otherSubs_, events.OnAdHiddenEvent, [self, unit](const std::string& id, const AdInfo&) {
        if (id != unit) return;
        ThreadDispatcher::EnqueueFor(self, [](AdNetworkAppLovin& a) { a.OnInterstitialEnded(); });
    });
    Subscribe(otherSubs_, events.OnAdLoadFailedEvent,
              [self, unit, shared = shared_](const std::string& id, const ErrorInfo&) {
                  // The id is tested first, so another unit's failure does not use up the retry.
                  // exchange reads and clears in one step: the first failure gets true and goes
                  // on, the next gets false and stops, even if they come close together.
                  if (id != unit || !shared->reqInterstitialOnFail.exchange(false)) return;
                  ThreadDispatcher::EnqueueFor(
                      self, [](AdNetworkAppLovin& a) { a.Invoke("RequestInterstitial", kRetrySeconds); });
              });
    // An interstitial that cannot be displayed never raises its hidden event: it ends here, as after
    // a close (the screens polling isAdShowing go on, the next one loads).
    Subscribe(otherSubs_, events.OnAdDisplayFailedEvent,
              [self, unit](const std::string& id, const ErrorInfo&, const AdInfo&) {
                  if (id != unit) return;
                  ThreadDispatcher::EnqueueFor(self, [](AdNetworkAppLovin& a) { a.OnInterstitialEnded(); });
              });
    Subscribe(otherSubs_, events.OnAdRevenuePaidEvent, [unit](const std::string& id, const AdInfo& info) {
        if (id == unit) ReportRevenue(info, Format::Interstitial);
    });
    // Comes after the subscriptions, so that a quick failure of this first load still gets its
    // retry.
    RequestInterstitial();
}

bool AdNetworkAppLovin::HasInterstitial(bool doRequest) {
    if (!isInitialized || InterstitialID.empty()) return false;
    applovin::MaxSdk& sdk = Sdk();
    if (sdk.IsInterstitialReady(InterstitialID)) {
        shared_->reqInterstitialOnFail = true;
        return true;
    }
    // The load only begins here, so this call still answers false; a later check reports the ad
    // once it is ready.
    if (doRequest) sdk.LoadInterstitial(InterstitialID);
    return false;
}

// The common end of a closed interstitial and of one that could not be displayed. The manager is
// told first, then the next ad is loaded.
void AdNetworkAppLovin::OnInterstitialEnded() {
    if (AdsManager* m = AdsManager::instance) {
        m->isAdShowing = false;
        m->FullScreenEnded(AdNetworkId::Max, FullScreenKind::Interstitial);
    }
    RequestInterstitial();
}

void AdNetworkAppLovin::ShowInterstitial() {
    // The start is reported before the SDK is asked to show. The end comes through the main-thread
    // queue, so the manager hears of it after the start.
    if (AdsManager* m = AdsManager::instance)
        m->FullScreenStarted(AdNetworkId::Max, FullScreenKind::Interstitial);
    Sdk().ShowInterstitial(InterstitialID);
}

void AdNetworkAppLovin::RequestInterstitial() {
    if (!InterstitialID.empty()) Sdk().LoadInterstitial(InterstitialID);
}

// --- Rewarded ------------------------------------------------------------------------------

void AdNetworkAppLovin::PrepareRewarded() {
    if (RewardedID.empty()) return;
    auto& events = Sdk().Callbacks().Rewarded;
    auto self = Self();
    const std::string unit = RewardedID;
    Subscribe(otherSubs_, events.OnAdHiddenEvent, [self, unit](const std::string& id, const AdInfo&) {
        if (id != unit) return;
        ThreadDispatcher::EnqueueFor(self, [](AdNetworkAppLovin& a) {
            // Ending first moves the request number to rewardEnded_, where a reward that arrives
            // after the close will look for it.
            a.EndRewardedVideo();
            a.RequestRewardedAd();
        });
    });
    Subscribe(otherSubs_, events.OnAdLoadFailedEvent,
              [self, unit, shared = shared_](const std::string& id, const ErrorInfo&) {
                  if (id != unit || !shared->reqRewardedOnFail.exchange(false)) return;
                  ThreadDispatcher::EnqueueFor(
                      self, [](AdNetworkAppLovin& a) { a.Invoke("RequestRewardedAd", kRetrySeconds); });
              });
    Subscribe(otherSubs_, events.OnAdRevenuePaidEvent, [unit](const std::string& id, const AdInfo& info) {
        if (id == unit) ReportRevenue(info, Format::Rewarded);
    });
    Subscribe(otherSubs_, events.OnAdDisplayedEvent, [self, unit](const std::string& id, const AdInfo&) {
        if (id == unit)
            ThreadDispatcher::EnqueueFor(
                self, [](AdNetworkAppLovin& a) { a.rewardDisplayed_ = a.rewardShowing_ != 0; });
    });
    // A reward belongs to the video on screen once it has been displayed; before that (a video just
    // shown), or once it has ended (a phone may report the reward after the hidden event), to the
    // video that ended last.
    Subscribe(otherSubs_, events.OnAdReceivedRewardEvent,
              [self, unit](const std::string& id, const applovin::Reward&, const AdInfo&) {
                  if (id != unit) return;
                  ThreadDispatcher::EnqueueFor(self, [](AdNetworkAppLovin& a) {
                      // Say request 7 has ended and request 8 was just shown. A reward arriving
                      // before 8's displayed event goes to 7; after that event it goes to 8. When
                      // 8 closes, rewardShowing_ becomes 0 and rewardEnded_ becomes 8, so a late
                      // reward still goes to 8.
                      std::uint64_t request =
                          a.rewardShowing_ && a.rewardDisplayed_ ? a.rewardShowing_ : a.rewardEnded_;
                      if (AdsManager::instance) AdsManager::instance->InvokeReward(request);
                  });
              });
    // A video that fails to display still grants its own request's reward.
    Subscribe(otherSubs_, events.OnAdDisplayFailedEvent,
              [self, unit](const std::string& id, const ErrorInfo&, const AdInfo&) {
                  if (id != unit) return;
                  ThreadDispatcher::EnqueueFor(self, [](AdNetworkAppLovin& a) {
                      // Read before EndRewardedVideo, which sets rewardShowing_ to 0. If the video
                      // had already been ended, for example by the time limit, the number passed
                      // on is 0.
                      std::uint64_t request = a.rewardShowing_;
                      a.EndRewardedVideo();
                      if (AdsManager::instance) AdsManager::instance->InvokeReward(request);
                  });
              });
    // The first rewarded load waits kFirstRewardedSeconds, whereas the interstitial's starts at
    // once. A HasRewarded check with doRequest can still start one earlier.
    MethodInvoker::InvokeDelayed(
        [self] {
            if (AdNetworkAppLovin* a = self.get()) a->RequestRewardedAd();
        },
        kFirstRewardedSeconds, true);
}

bool AdNetworkAppLovin::HasRewarded(bool doRequest) {
    if (!isInitialized || RewardedID.empty()) return false;
    applovin::MaxSdk& sdk = Sdk();
    if (sdk.IsRewardedAdReady(RewardedID)) {
        // Arms the retry again: the next failed load, whenever it comes, gets one delayed attempt.
        shared_->reqRewardedOnFail = true;
        return true;
    }
    if (doRequest) sdk.LoadRewardedAd(RewardedID);
    return false;
}

void AdNetworkAppLovin::ShowRewardedAd() {
    AdsManager* m = AdsManager::instance;
    // A video whose end never came is superseded: its late events still find their own request.
    if (rewardShowing_) rewardEnded_ = rewardShowing_;
    // 0 stands for no request, so the manager's number is taken before the show begins and kept
    // here for the events that follow.
    rewardShowing_ = m ? m->RewardRequest() : 0;
    // Until this video's own displayed event, an incoming reward is taken as belonging to the one
    // before it.
    rewardDisplayed_ = false;
    if (m) m->FullScreenStarted(AdNetworkId::Max, FullScreenKind::Rewarded);
    Sdk().ShowRewardedAd(RewardedID);
}

void AdNetworkAppLovin::EndRewardedVideo() {
    if (AdsManager* m = AdsManager::instance) m->FullScreenEnded(AdNetworkId::Max, FullScreenKind::Rewarded);
    // The end can come twice, for instance from the time limit and then from a late hidden event.
    // The second time rewardShowing_ is already 0, and copying it would wipe the number in
    // rewardEnded_ that a late reward still needs. The manager is told of the end in both cases.
    if (!rewardShowing_) return;
    rewardEnded_ = rewardShowing_;
    rewardShowing_ = 0;
    rewardDisplayed_ = false;
}

void AdNetworkAppLovin::RequestRewardedAd() {
    if (!RewardedID.empty()) Sdk().LoadRewardedAd(RewardedID);
}

// --- App-open ------------------------------------------------------------------------------

void AdNetworkAppLovin::PrepareAppOpen() {
    if (AppopenID.empty()) return;
    applovin::MaxSdk& sdk = Sdk();
    auto& events = sdk.Callbacks().AppOpen;
    auto self = Self();
    const std::string unit = AppopenID;
    // Kept out of otherSubs_ because this one handler has to be removed on its own, while the
    // other app-open handlers stay.
    auto loadedId = events.OnAdLoadedEvent.Subscribe([self, unit](const std::string& id, const AdInfo&) {
        if (id == unit) ThreadDispatcher::EnqueueFor(self, [](AdNetworkAppLovin& a) { a.OnAppOpenLoaded(); });
    });
    appOpenLoadedSub_ = [&events, loadedId] { events.OnAdLoadedEvent.Unsubscribe(loadedId); };
    Subscribe(otherSubs_, events.OnAdHiddenEvent, [self, unit](const std::string& id, const AdInfo&) {
        if (id != unit) return;
        ThreadDispatcher::EnqueueFor(self, [](AdNetworkAppLovin& a) {
            a.Sdk().LoadAppOpenAd(a.AppopenID);
            // Cleared before the manager is told, so that an app-open request made in response is
            // not turned away by ShowAppOpen's check.
            a.m_IsShowingAppOpenAd = false;
            if (AdsManager* m = AdsManager::instance) {
                m->FullScreenEnded(AdNetworkId::Max, FullScreenKind::AppOpen);
                m->OnAppOpenClosed();
            }
        });
    });
    // Without this, an app-open ad that fails to display would leave the showing mark set and block
    // app-open ads for the rest of the run. Its banners are not restored, as for AdMob's.
    Subscribe(otherSubs_, events.OnAdDisplayFailedEvent,
              [self, unit](const std::string& id, const ErrorInfo&, const AdInfo&) {
                  if (id != unit) return;
                  ThreadDispatcher::EnqueueFor(self, [](AdNetworkAppLovin& a) {
                      a.m_IsShowingAppOpenAd = false;
                      a.Sdk().LoadAppOpenAd(a.AppopenID);
                      if (AdsManager* m = AdsManager::instance) {
                          m->FullScreenEnded(AdNetworkId::Max, FullScreenKind::AppOpen);
                          m->OnAppOpenFailed();
                      }
                  });
              });
    Subscribe(otherSubs_, events.OnAdDisplayedEvent, [self, unit](const std::string& id, const AdInfo&) {
        if (id == unit)
            ThreadDispatcher::EnqueueFor(self, [](AdNetworkAppLovin& a) { a.m_IsShowingAppOpenAd = true; });
    });
    Subscribe(otherSubs_, events.OnAdRevenuePaidEvent, [unit](const std::string& id, const AdInfo& info) {
        if (id == unit) ReportRevenue(info, Format::AppOpen);
    });
    sdk.LoadAppOpenAd(AppopenID);
}

void AdNetworkAppLovin::OnAppOpenLoaded() {
    // While the automatic show is off, the subscription stays, so switching it on later takes
    // effect at the next load. The second test stops a loaded event that was already queued when
    // the subscription was removed.
    if (!ShowAppOpenOnLoad || !appOpenLoadedSub_) return;
    // Used up before the checks below. If one of them stops the show, the automatic chance is gone
    // for good, but the loaded ad is kept for a later ShowAppOpen call.
    ShowAppOpenOnLoad = false;
    // Later loads are no longer observed: the automatic show happens at most once per run.
    std::exchange(appOpenLoadedSub_, nullptr)();
    AdsManager* manager = AdsManager::instance;
    AdNetworkAdmob* admob = manager ? manager->Admob.get() : nullptr;
    // AdMob is optional here. While its collapsible banner is loading, the app-open ad gives way.
    if (admob && admob->IsLoadingCollapsible) return;
    // The master switch and the one-at-a-time rule; a loaded ad is otherwise shown at once.
    if (manager && !manager->ShowAllAds) return;
    if (manager && manager->IsFullScreenShowing()) {
        engine::Log::Info("App-open ad not shown on load: another full-screen ad is on screen");
        return;
    }
    ShowAppOpen();
}

void AdNetworkAppLovin::ShowAppOpen() {
    if (!isInitialized || AppopenID.empty() || m_IsShowingAppOpenAd) return;
    applovin::MaxSdk& sdk = Sdk();
    // An ad that is not ready is only requested, and this call shows nothing. The banners are held
    // after this point, so returning here leaves them as they were.
    if (!sdk.IsAppOpenAdReady(AppopenID)) {
        sdk.LoadAppOpenAd(AppopenID);
        return;
    }
    if (AdsManager* m = AdsManager::instance) {
        m->HoldBanners(BannerHold::AppOpen);
        m->FullScreenStarted(AdNetworkId::Max, FullScreenKind::AppOpen);
    }
    // Set now as well as on the displayed event, so that a second request before that event cannot
    // show another app-open ad.
    m_IsShowingAppOpenAd = true;
    sdk.ShowAppOpenAd(AppopenID);
}

void AdNetworkAppLovin::OnFullScreenTimedOut(FullScreenKind kind) {
    // Does what the missing end event would have done, as far as this adapter's own state goes,
    // and then loads the next ad. An interstitial has no state here to reset.
    switch (kind) {
        case FullScreenKind::Interstitial:
            RequestInterstitial();
            break;
        case FullScreenKind::Rewarded:
            // Keeps the request number as the last ended one, so a reward that arrives after the
            // time limit still finds its request.
            EndRewardedVideo();
            RequestRewardedAd();
            break;
        case FullScreenKind::AppOpen:
            m_IsShowingAppOpenAd = false;
            if (!AppopenID.empty()) Sdk().LoadAppOpenAd(AppopenID);
            // The same call as after a normal close, not the one for a failed display.
            if (AdsManager::instance) AdsManager::instance->OnAppOpenClosed();
            break;
    }
}

bool AdNetworkAppLovin::IsAppOpenAvailable() {
    return Sdk().IsAppOpenAdReady(AppopenID);
}

bool AdNetworkAppLovin::IsTablet() {
    // -1 means not asked yet. The SDK is asked once, and the answer is kept as 0 or 1 for later
    // calls.
    if (isTablet == -1) isTablet = Sdk().IsTablet() ? 1 : 0;
    return isTablet == 1;
}

// --- Subscriptions -------------------------------------------------------------------------

void AdNetworkAppLovin::UnsubscribeBanner() {
    for (auto& unsubscribe : bannerSubs_) unsubscribe();
    // Emptied so that no undo function runs twice: a recreated banner adds fresh entries, and
    // UnsubscribeAll may come after DestroyBanner has already been here.
    bannerSubs_.clear();
}

void AdNetworkAppLovin::UnsubscribeMrec() {
    for (auto& unsubscribe : mrecSubs_) unsubscribe();
    mrecSubs_.clear();
}

void AdNetworkAppLovin::UnsubscribeAll() {
    UnsubscribeBanner();
    UnsubscribeMrec();
    for (auto& unsubscribe : otherSubs_) unsubscribe();
    otherSubs_.clear();
    // Already null once the automatic show has been used; otherwise exchange empties the member
    // before the undo function runs.
    if (appOpenLoadedSub_) std::exchange(appOpenLoadedSub_, nullptr)();
}

void AdNetworkAppLovin::OnDestroy() {
    // A handler already being raised may still run once; it finds the adapter gone through its handle.
    UnsubscribeAll();
    // No banner or MREC stays on screen without an adapter to manage it.
    if (bannerCreated || mrecCreated) {
        applovin::MaxSdk& sdk = Sdk();
        // Calls the SDK directly, since the subscriptions are already gone and no loaded state is
        // needed any more.
        if (bannerCreated) sdk.DestroyBanner(BannerID);
        if (mrecCreated) sdk.DestroyMRec(MrecID);
        bannerCreated = mrecCreated = false;
    }
}

}  // namespace coinlume
