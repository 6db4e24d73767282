// The ads manager's full-screen half: interstitials, rewarded videos, app-open ads, the timers that
// pace them and the app-open rule on return from the background.
#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "monetization/AdConstants.h"
#include "monetization/AdNetworkAdmob.h"
#include "monetization/AdNetworkAppLovin.h"
#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/DebugAds.h"
#include "services/AdmobConsentController.h"
#include "services/MobileToast.h"

namespace coinlume {

void AdsManager::MarkFullScreenShow() {
    // The ad itself sends the game to the background: that return must not bring an app-open ad.
    blockAppOpenOnResume = true;
    float now = GameTime();
    AppOpenTimer = now + static_cast<float>(NextAppOpenDelay);
    InterstitialTimer = now + static_cast<float>(NextInterstitialDelay);
}

void AdsManager::PushAppOpenTimer() {
    AppOpenTimer = GameTime() + static_cast<float>(NextAppOpenDelay);
}

// --- One full-screen ad at a time ----------------------------------------------------------

namespace {
const char* KindName(FullScreenKind kind) {
    switch (kind) {
        case FullScreenKind::Interstitial:
            return "interstitial";
        case FullScreenKind::Rewarded:
            return "rewarded video";
        case FullScreenKind::AppOpen:
            return "app-open ad";
    }
    return "full-screen ad";
}
}  // namespace

void AdsManager::FullScreenStarted(AdNetworkId network, FullScreenKind kind) {
    fullScreenSince_[static_cast<size_t>(network)][static_cast<size_t>(kind)] = RealTime();
}

void AdsManager::FullScreenEnded(AdNetworkId network, FullScreenKind kind) {
    fullScreenSince_[static_cast<size_t>(network)][static_cast<size_t>(kind)] = -1.f;
}

bool AdsManager::IsFullScreenShowing() const {
    for (const auto& kinds : fullScreenSince_)
        for (float since : kinds)
            if (since >= 0.f) return true;
    return false;
}

bool AdsManager::IsAppOpenShowing() const {
    for (const auto& kinds : fullScreenSince_)
        if (kinds[static_cast<size_t>(FullScreenKind::AppOpen)] >= 0.f) return true;
    return false;
}

void AdsManager::CheckFullScreenTimeLimit() {
    float now = RealTime();
    for (size_t n = 0; n < fullScreenSince_.size(); ++n) {
        for (size_t k = 0; k < fullScreenSince_[n].size(); ++k) {
            float since = fullScreenSince_[n][k];
            if (since < 0.f || now - since <= FullScreenTimeLimit) continue;
            auto network = static_cast<AdNetworkId>(n);
            auto kind = static_cast<FullScreenKind>(k);
            fullScreenSince_[n][k] = -1.f;
            DebugAds::LogError(
                network == AdNetworkId::Max ? DebugTag::Applovin : DebugTag::Admob,
                fmt::format("The {} reported neither its end nor a display failure within {} s "
                            "of real time; it is taken as ended",
                            KindName(kind), FullScreenTimeLimit));
            if (network == AdNetworkId::Max && kind == FullScreenKind::Interstitial) isAdShowing = false;
            if (network == AdNetworkId::Max) {
                if (AdNetworkAppLovin* m = max()) m->OnFullScreenTimedOut(kind);
            } else if (AdNetworkAdmob* a = admob()) {
                a->OnFullScreenTimedOut(kind);
            }
        }
    }
}

// --- Interstitials -------------------------------------------------------------------------

// One full-screen ad at a time, whatever its network, format or entry: while one is on screen a new
// show is refused as pacing refuses it. Two SDKs know nothing of each other's ads, so neither would
// refuse it itself.
bool AdsManager::RefusedForFullScreen(const char* entry) const {
    if (!IsFullScreenShowing()) return false;
    engine::Log::Info("{}: another full-screen ad is on screen — ad skipped.", entry);
    return true;
}

void AdsManager::ShowAdmobInterstitial() {
    if (!ShowAllAds) {
        ++heldBack.masterSwitch;
        return;
    }
    if (!ReadyForNextInterstitial()) {
        ++heldBack.pacingGate;
        return;
    }
    if (RefusedForFullScreen("ShowAdmobInterstitial")) {
        ++heldBack.onScreen;
        return;
    }
    if (AdNetworkAppLovin* m = max(); m && m->HasInterstitial(true)) {
        MarkFullScreenShow();
        isAdShowing = true;
        m->ShowInterstitial();
        return;
    }
    if (AdNetworkAdmob* a = admob(); a && a->HasInterstitial(true)) {
        MarkFullScreenShow();
        a->ShowInterstitial();
    }
}

void AdsManager::ShowAdmobInterstitial(const std::string& placementName, bool staticAd) {
    AnalyticsManager::PlacementName = placementName;
    if (!ReadyForNextInterstitial()) {
        ++heldBack.pacingGate;
        return;
    }
    if (RefusedForFullScreen("ShowAdmobInterstitial")) {
        ++heldBack.onScreen;
        return;
    }
    if (AdNetworkAppLovin* m = max(); !staticAd && m && m->HasInterstitial(true)) {
        MarkFullScreenShow();
        m->ShowInterstitial();
        return;
    }
    if (AdNetworkAdmob* a = admob(); a && a->HasInterstitial(true)) {
        MarkFullScreenShow();
        a->ShowInterstitial();
    }
}

void AdsManager::ShowAdmobInterstitialHalf() {
    if (!HalfADCLOSE) {
        engine::Log::Info("ShowAdmobInterstitialHalf: HalfADCLOSE is false — ad skipped.");
        return;
    }
    // Refused before the banners go: nothing of this call happens.
    if (RefusedForFullScreen("ShowAdmobInterstitialHalf")) {
        ++heldBack.onScreen;
        return;
    }
    AdNetworkAppLovin* m = max();
    AdNetworkAdmob* a = admob();
    if (m) {
        m->HideBanner();
        m->HideMrec();
    }
    if (a) {
        a->HideBanner();
        a->HideMREC();
    }
    // The wishes are copied before they are cleared, unless a hold (the popup, an app-open ad) has
    // its snapshot already; nothing holds for this ad, so nothing waits for it to end.
    TakeBannerSnapshot();
    HideBanner();
    HideRectBanners();
    if (m && m->HasInterstitial(true)) {
        MarkFullScreenShow();
        isAdShowing = true;
        m->ShowInterstitial();
        return;
    }
    if (a && a->HasInterstitial(true)) {
        MarkFullScreenShow();
        a->ShowInterstitial();
    }
}

bool AdsManager::HasInterstitial() const {
    AdNetworkAppLovin* m = max();
    AdNetworkAdmob* a = admob();
    bool ready = (m && m->HasInterstitial(false)) || (a && a->HasInterstitial(false));
    return ready && ReadyForNextInterstitial();
}

// --- Rewarded videos -----------------------------------------------------------------------

bool AdsManager::ShowRewardedAD(UserReward reward, const std::string& placementName) {
    if (!AdConstants::InternetAvailable()) {
        ++heldBack.connectivity;
        MobileToast::Show("Sorry, No Internet Connection!", true);
        return false;
    }
    if (!ReadyForNextRewarded()) {
        ++heldBack.pacingGate;
        return false;
    }
    if (IsFullScreenShowing()) {  // as a tap refused by the 1.5 s gap: no toast
        ++heldBack.onScreen;
        return false;
    }
    AnalyticsManager::PlacementName = placementName;
    return ShowRewardedAD(std::move(reward));
}

bool AdsManager::ShowRewardedAD(UserReward reward) {
    if (!AdConstants::InternetAvailable()) {
        ++heldBack.connectivity;
        MobileToast::Show("Sorry, No Internet Connection!", true);
        return false;
    }
    if (!ReadyForNextRewarded()) {  // a second tap within 1.5 s
        ++heldBack.pacingGate;
        return false;
    }
    // While another full-screen ad is on screen the request is refused as the gap refuses it: false,
    // no toast, nothing stored.
    if (RefusedForFullScreen("ShowRewardedAD")) {
        ++heldBack.onScreen;
        return false;
    }
    // Each request has its own serial: the adapters pay a reward only to the request whose video it
    // was, so a late event of an earlier video never pays this one.
    // A video already watched keeps its reward for its own late event instead of losing it here.
    if (OnRewardComplete && rewardRequestShown_) {
        if (earlierRewards_.size() == kEarlierRewards) earlierRewards_.erase(earlierRewards_.begin());
        earlierRewards_.emplace_back(rewardRequest_, std::move(OnRewardComplete));
    }
    OnRewardComplete = std::move(reward);
    ++rewardRequest_;
    rewardRequestShown_ = false;
    ExtendRewardedTime();
    if (AdNetworkAppLovin* m = max(); m && m->HasRewarded(true)) {
        MarkFullScreenShow();
        rewardRequestShown_ = true;
        m->ShowRewardedAd();
        return true;
    }
    if (AdNetworkAdmob* a = admob(); a && a->HasRewarded(true)) {
        MarkFullScreenShow();
        rewardRequestShown_ = true;
        a->ShowRewardedAd();
        return true;
    }
    // The stored reward stays, but no video carries this request's serial: nothing can pay it out.
    MobileToast::Show("Video Ad not Available!", false);
    return false;
}

bool AdsManager::HasRewarded() const {
    AdNetworkAppLovin* m = max();
    AdNetworkAdmob* a = admob();
    return (m && m->HasRewarded(false)) || (a && a->HasRewarded(false));
}

void AdsManager::InvokeReward() {
    // Taken before it runs, so that a reward that requests the next video keeps the new one.
    UserReward reward = std::move(OnRewardComplete);
    OnRewardComplete = nullptr;
    if (reward) reward();
}

void AdsManager::InvokeReward(std::uint64_t request) {
    if (request != 0 && request == rewardRequest_) {
        InvokeReward();
        return;
    }
    for (auto it = earlierRewards_.begin(); it != earlierRewards_.end(); ++it) {
        if (it->first != request) continue;
        UserReward reward = std::move(it->second);
        earlierRewards_.erase(it);
        engine::Log::Info("The reward of an earlier rewarded video is paid to its own request");
        if (reward) reward();
        return;
    }
    if (OnRewardComplete)
        engine::Log::Info("A reward of an earlier rewarded video is not paid to the newer request");
}

// --- App-open ads --------------------------------------------------------------------------

void AdsManager::ShowAppOpenAd() {
    if (!(GameTime() > AppOpenTimer)) {
        ++heldBack.pacingGate;
        return;
    }
    engine::Handle<AdsManager> self(this);
    ThreadDispatcher::Enqueue([self] {
        AdsManager* mgr = self.get();
        if (!mgr) return;
        // Both tested when the step runs: a record that turned the switch off, or an ad shown, since
        // the request came (two requests in one drain) count.
        if (!mgr->ShowAllAds) {
            ++mgr->heldBack.masterSwitch;
            return;
        }
        if (mgr->IsFullScreenShowing()) {
            ++mgr->heldBack.onScreen;
            engine::Log::Info("App-open ad not shown: another full-screen ad is on screen");
            return;
        }
        mgr->PushAppOpenTimer();
        AdNetworkAppLovin* m = mgr->max();
        if (mgr->UseAdmobAppopen || !(m && m->IsAppOpenAvailable())) {
            if (AdNetworkAdmob* a = mgr->admob()) a->ShowAppOpen();
        } else {
            m->ShowAppOpen();
        }
    });
}

void AdsManager::SetAppOpenAutoShow(bool value) {
    if (!UseMaxAppopen) return;
    if (engine().application().isEditor) return;
    AdNetworkAdmob* a = admob();
    AdNetworkAppLovin* m = max();
    // Switching off needs no stored consent: the consent controller asks for it exactly when none is
    // stored yet (the first run's form), and an app-open ad must not follow that form.
    if (!value) {
        if (a) a->ShowAppOpenOnLoad = false;
        if (m) m->ShowAppOpenOnLoad = false;
        return;
    }
    AdmobConsentController* consent = AdmobConsent.get();
    if (!consent || !consent->hasUserConsent()) {
        ++heldBack.consent;
        return;
    }
    if (UseAdmobAppopen) {
        if (a) a->ShowAppOpenOnLoad = true;
    } else if (m) {
        m->ShowAppOpenOnLoad = true;
    }
}

void AdsManager::OnApplicationPause(bool paused) {
    if (duplicate_) return;
    if (paused) {
        wasPaused = true;
        return;
    }
    engine::Log::Info("App Resumed from Pause");
    if (!wasPaused) return;
    wasPaused = false;
    if (blockAppOpenOnResume) {
        blockAppOpenOnResume = false;  // this return was caused by a full-screen ad
        return;
    }
    if (firstLaunch) {
        firstLaunch = false;
        return;
    }
    float now = static_cast<float>(engine().realtimeSinceStartup());
    if (now - lastAppOpenTime < APP_OPEN_COOLDOWN || !ShowAllAds) return;
    lastAppOpenTime = now;
    ShowAppOpenAd();
}

// --- Pacing controls -----------------------------------------------------------------------

void AdsManager::ExtendInterstitialTime() {
    InterstitialTimer = GameTime() + static_cast<float>(NextInterstitialDelay);
}
void AdsManager::ResetInterstitialTime() {
    InterstitialTimer = 0;
}
void AdsManager::ExtendRewardedTime() {
    RewardedTimer = RealTime() + kRewardedGap;
}
void AdsManager::ExtendAppOpenTime() {
    PushAppOpenTimer();
}
void AdsManager::ExtendOtherAdFormatsTime() {
    PushAppOpenTimer();
    ExtendInterstitialTime();
}
bool AdsManager::ReadyForNextInterstitial() const {
    return GameTime() > InterstitialTimer;
}
bool AdsManager::ReadyForNextRewarded() const {
    return RealTime() > RewardedTimer;
}

void AdsManager::VisitPrivacyPolicy() {
    PushAppOpenTimer();
    if (PrivacyPolicy.empty()) {
        MobileToast::Show("PrivacyPolicy is missing!", false);
        return;
    }
    engine().application().OpenURL(PrivacyPolicy);
}

}  // namespace coinlume
