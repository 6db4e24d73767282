// The ads manager's full-screen half: interstitials, rewarded videos, app-open ads, the timers that
// pace them and the app-open rule on return from the background.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "monetization/AdConstants.h"
#include "monetization/AdNetworkAdmob.h"
#include "monetization/AdNetworkAppLovin.h"
#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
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

// --- Interstitials -------------------------------------------------------------------------

void AdsManager::ShowAdmobInterstitial() {
    if (!ShowAllAds) return;
    if (!ReadyForNextInterstitial()) return;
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
    if (!ReadyForNextInterstitial()) return;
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
    HideAllBanners();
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
        MobileToast::Show("Sorry, No Internet Connection!", true);
        return false;
    }
    if (!ReadyForNextRewarded()) return false;
    AnalyticsManager::PlacementName = placementName;
    return ShowRewardedAD(std::move(reward));
}

bool AdsManager::ShowRewardedAD(UserReward reward) {
    if (!AdConstants::InternetAvailable()) {
        MobileToast::Show("Sorry, No Internet Connection!", true);
        return false;
    }
    if (!ReadyForNextRewarded()) return false;  // a second tap within 1.5 s
    OnRewardComplete = std::move(reward);
    ExtendRewardedTime();
    if (AdNetworkAppLovin* m = max(); m && m->HasRewarded(true)) {
        MarkFullScreenShow();
        m->ShowRewardedAd();
        return true;
    }
    if (AdNetworkAdmob* a = admob(); a && a->HasRewarded(true)) {
        MarkFullScreenShow();
        a->ShowRewardedAd();
        return true;
    }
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

// --- App-open ads --------------------------------------------------------------------------

void AdsManager::ShowAppOpenAd() {
    if (!ShowAllAds) return;
    if (!(GameTime() > AppOpenTimer)) return;
    engine::Handle<AdsManager> self(this);
    ThreadDispatcher::Enqueue([self] {
        AdsManager* mgr = self.get();
        if (!mgr) return;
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
    AdmobConsentController* consent = AdmobConsent.get();
    if (!consent || !consent->hasUserConsent()) return;
    AdNetworkAdmob* a = admob();
    AdNetworkAppLovin* m = max();
    if (!value) {
        if (a) a->ShowAppOpenOnLoad = false;
        if (m) m->ShowAppOpenOnLoad = false;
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
