// The ads manager's start-up, network choice for banners and MRECs, and utilities. Its full-screen
// half is in AdsManagerFullScreen.cpp.
#include "monetization/AdsManager.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "monetization/AdNetworkAdmob.h"
#include "monetization/AdNetworkAppLovin.h"
#include "monetization/DebugAds.h"
#include "sdk/firebase/Analytics.h"
#include "services/AdmobConsentController.h"
#include "services/AdvertisingIdClient.h"
#include "services/FirebaseAnalytics.h"
#include "services/FirebaseInitializer.h"
#include "services/FirebaseRemote.h"
#include "services/GR_CheckInternet.h"

namespace coinlume {

// The connectivity checker is made with the manager and runs for as long as it does.
AdsManager::AdsManager() : InternetChecker(std::make_unique<GR_CheckInternet>()) {
    earlierRewards_.reserve(kEarlierRewards);
}

AdsManager::~AdsManager() {
    if (instance == this) instance = nullptr;
    if (current() == this) SetCurrent(nullptr);
}

AdNetworkAdmob* AdsManager::admob() const {
    return Admob.get();
}
AdNetworkAppLovin* AdsManager::max() const {
    return Applovin.get();
}
float AdsManager::GameTime() const {
    return static_cast<float>(engine().time());
}
float AdsManager::RealTime() const {
    return static_cast<float>(engine().unscaledTime());
}

// --- Life cycle ----------------------------------------------------------------------------

void AdsManager::Awake() {
    if (instance && instance != this && !instance->destroyed()) {
        // The first manager stays; this scene's copy goes with its object.
        duplicate_ = true;
        engine().Destroy(gameObject());
        return;
    }
    instance = this;
    SetLive(this);
    SetCurrent(this);
    engine().DontDestroyOnLoad(gameObject());
}

void AdsManager::Start() {
    if (duplicate_) return;
    engine().application().neverSleep = true;
}

void AdsManager::LateUpdate() {
    if (duplicate_) return;
    invoker.ExecuteDelayedActions();
    Dispatcher.ExecuteEvents();
    if (InternetChecker) InternetChecker->CheckInternet();
    CheckFullScreenTimeLimit();
}

void AdsManager::OnApplicationFocus(bool focused) {
    if (duplicate_) return;
    DebugAds::Log(DebugTag::AppCycle, focused ? "Focus : True" : "Focus : False");
}

void AdsManager::OnDestroy() {
    m_Remote.reset();
    if (instance == this) instance = nullptr;
    if (live() == this) SetLive(nullptr);
    if (current() == this) SetCurrent(nullptr);
}

// --- Start-up ------------------------------------------------------------------------------

void AdsManager::Initialize() {
    if (Initialized) return;
    engine::Log::Info("Initializing Coinlume v{}", Version);
    Initialized = true;
    if (auto* popup = dynamic_cast<InternetPopupControl*>(InternetPanel.get())) popup->Initialize();
    engine::Handle<AdsManager> self(this);
    FirebaseInitializer::Initialize([self] {
        if (AdsManager* m = self.get()) m->GatherConsent();
    });
    // The fallback for a consent step that never answers; it counts game time, so it stands still
    // while the consent form holds the time scale at 0.
    MethodInvoker::InvokeDelayed(
        [self] {
            AdsManager* m = self.get();
            if (!m) return;
            if (!m->recevied.load())
                if (AdmobConsentController* consent = m->AdmobConsent.get()) consent->OnConsentTimedOut();
            m->OnConsentReceived("Consent Skipped");
        },
        kConsentTimeout, false);
}

void AdsManager::GatherConsent() {
    AdmobConsentController* consent = AdmobConsent.get();
    if (!consent) {
        DebugAds::LogError(DebugTag::Consent,
                           "No consent controller; the ad networks start after the timeout");
        return;
    }
    engine::Handle<AdsManager> self(this);
    consent->GatherConsent(false, false, [self](const std::string& message) {
        if (AdsManager* m = self.get()) m->OnConsentReceived(message);
    });
}

void AdsManager::OnConsentReceived(const std::string& message) {
    if (recevied.load()) return;
    engine::Handle<AdsManager> self(this);
    ThreadDispatcher::Enqueue([self, message] {
        AdsManager* m = self.get();
        if (!m) return;
        m->recevied = true;
        DebugAds::Log(DebugTag::Consent, message);
        m->MaxStartStep();
    });
}

void AdsManager::MaxStartStep() {
    if (flag) return;
    flag = true;
    const engine::Application& app = engine().application();
    // A device that has already warned of low memory counts as a small one.
    if (DisableMaxOn2GBDevices && (app.systemMemoryMB < kLowMemoryMB || app.lowMemoryReported())) {
        FirebaseAnalytics::UpdateConsentStatus();
        InitializeAdmob();
        DebugAds::LogWarning(DebugTag::Applovin, "Failed to initialize MAX because of 2GB device!");
        return;
    }
    onMaxBannerLoaded_ = [this] {
        AdNetworkAdmob* a = admob();
        if (a && a->IsLoadingCollapsible) return;
        if (a) a->HideBanner();
        if (AdNetworkAppLovin* m = max()) bannerStatus_ ? m->ShowBanner() : m->HideBanner();
    };
    onMaxBannerFailed_ = [this] {
        AdNetworkAdmob* a = admob();
        if (a && a->IsLoadingCollapsible) return;
        if (AdNetworkAppLovin* m = max()) m->HideBanner();
        if (a) bannerStatus_ ? a->ShowBanner() : a->HideBanner();
    };
    if (AdNetworkAppLovin* m = max()) {
        m->Initialize();
        // AdMob starts from MAX's completion; a MAX that never completes must not keep AdMob (and
        // with it every ad of the session) from starting.
        engine::Handle<AdsManager> self(this);
        MethodInvoker::InvokeDelayed(
            [self] {
                AdsManager* mgr = self.get();
                if (!mgr || mgr->admobStartRun_) return;
                AdNetworkAppLovin* applovin = mgr->max();
                if (applovin && applovin->isInitialized) return;  // its own 3 s start step is on the way
                DebugAds::LogWarning(DebugTag::Applovin,
                                     fmt::format("MAX did not finish initializing within {:.0f} s of real "
                                                 "time; AdMob starts without it",
                                                 mgr->MaxStartTimeLimit));
                mgr->InitializeAdmob();
            },
            MaxStartTimeLimit, true);
    } else {
        DebugAds::LogError(DebugTag::Applovin, "No MAX adapter; starting AdMob alone");
        InitializeAdmob();
    }
}

void AdsManager::InitializeAdmob() {
    // Reached from MAX's completion or from its time limit: the first one starts AdMob.
    if (admobStartRun_) return;
    admobStartRun_ = true;
    if (!UseAdmobSDK) {
        InterstitialID.clear();
        RewardedID.clear();
        MrecID.clear();
        if (!UseAdmobCollapsible) BannerID.clear();
        if (!UseAdmobAppopen) AppOpenID.clear();
        if (!UseAdmobCollapsible && !UseAdmobAppopen) {
            engine::Log::Info(
                "AdMob is not started: UseAdmobSDK, UseAdmobCollapsible and UseAdmobAppopen are off");
            return;
        }
    }
    if (AdNetworkAdmob* a = admob())
        a->Initialize();
    else
        DebugAds::LogError(DebugTag::Admob, "No AdMob adapter; AdMob is not started");
}

// --- Banners -------------------------------------------------------------------------------

bool AdsManager::IsLoadingCollapsible() const {
    AdNetworkAdmob* a = admob();
    return a && a->IsLoadingCollapsible;
}

gma::AdPosition AdsManager::ToAdmobPosition(MaxAdPosition pos) {
    switch (pos) {
        case MaxAdPosition::TopLeft:
            return gma::AdPosition::TopLeft;
        case MaxAdPosition::TopCenter:
            return gma::AdPosition::Top;
        case MaxAdPosition::TopRight:
            return gma::AdPosition::TopRight;
        case MaxAdPosition::Centered:
        case MaxAdPosition::CenterLeft:
        case MaxAdPosition::CenterRight:
            return gma::AdPosition::Center;
        case MaxAdPosition::BottomLeft:
            return gma::AdPosition::BottomLeft;
        case MaxAdPosition::BottomCenter:
            return gma::AdPosition::Bottom;
        case MaxAdPosition::BottomRight:
            return gma::AdPosition::BottomRight;
    }
    return gma::AdPosition::Center;
}

void AdsManager::ShowAdaptiveBanner() {
    if (!ShowAllAds) return;
    bannerStatus_ = true;
    AdNetworkAppLovin* m = max();
    if (!UseAdmobCollapsible && m) {
        if (m->bannerCreated) {
            // MAX takes the slot once its banner has loaded; until then AdMob fills it.
            if (m->bannerLoaded) {
                m->ShowBanner();
                return;
            }
        } else if (m->isInitialized) {
            m->InitializeBannerAds();
        }
    }
    if (AdNetworkAdmob* a = admob()) a->ShowBanner();
}

void AdsManager::ShowAdaptiveBannerHalf() {
    AdNetworkAppLovin* m = max();
    AdNetworkAdmob* a = admob();
    if (!BannerCLOSE) {
        bannerStatus_ = false;
        if (m) m->HideBanner();
        if (a) a->HideBanner();
        engine::Log::Info("ShowAdaptiveBanner: BannerCLOSE is disabled — banner skipped.");
        return;
    }
    if (!ShowAllAds) {
        bannerStatus_ = false;
        return;
    }
    bannerStatus_ = true;
    if (!UseAdmobCollapsible && m) {
        if (m->bannerCreated && m->bannerLoaded) {
            m->ShowBanner();
            if (a) a->HideBanner();
            return;
        }
        if (!m->bannerCreated && m->isInitialized) m->InitializeBannerAds();
        m->HideBanner();
    }
    if (a) a->ShowBanner();
}

void AdsManager::HideBanner() {
    bannerStatus_ = false;
    if (AdNetworkAppLovin* m = max()) m->HideBanner();
    if (AdNetworkAdmob* a = admob()) a->HideBanner();
}

void AdsManager::DestroyBanner() {
    bannerStatus_ = false;
    if (AdNetworkAppLovin* m = max()) m->DestroyBanner();
    if (AdNetworkAdmob* a = admob()) a->DestroyBanner();
}

void AdsManager::RepositionBanner(MaxAdPosition pos) {
    if (pos == BannerPos) return;
    BannerPos = pos;
    if (AdNetworkAppLovin* m = max()) m->UpdateBannerPosition(pos);
    if (AdNetworkAdmob* a = admob()) a->SetPosition(AdmobBannerPos());
}

void AdsManager::ShowRectBanner() {
    if (!ShowAllAds) return;
    mrecStatus_ = true;
    if (AdNetworkAppLovin* m = max()) {
        if (m->mrecCreated) {
            if (m->mrecLoaded) {
                m->ShowMrec();
                return;
            }
        } else if (m->isInitialized) {
            m->InitializeMrecAds();
        }
    }
    if (AdNetworkAdmob* a = admob()) a->ShowMREC();
}

void AdsManager::ShowRectBannerControlled() {
    AdNetworkAppLovin* m = max();
    AdNetworkAdmob* a = admob();
    if (!RectBannerCLOSE) {
        mrecStatus_ = false;
        if (m) m->HideMrec();
        if (a) a->HideMREC();
        engine::Log::Info("ShowRectBannerControlled: RectBannerCLOSE is disabled — MREC skipped.");
        return;
    }
    if (!ShowAllAds) {
        mrecStatus_ = false;
        if (m) m->HideMrec();
        if (a) a->HideMREC();
        return;
    }
    mrecStatus_ = true;
    if (m) {
        if (m->mrecCreated && m->mrecLoaded) {
            m->ShowMrec();
            if (a) a->HideMREC();
            return;
        }
        if (!m->mrecCreated && m->isInitialized) m->InitializeMrecAds();
        m->HideMrec();
    }
    if (a) a->ShowMREC();
}

void AdsManager::HideRectBanners() {
    mrecStatus_ = false;
    if (AdNetworkAppLovin* m = max()) m->HideMrec();
    if (AdNetworkAdmob* a = admob()) a->HideMREC();
}

void AdsManager::DestroyMREC() {
    mrecStatus_ = false;
    if (AdNetworkAppLovin* m = max()) m->DestroyMrec();
    if (AdNetworkAdmob* a = admob()) a->DestroyMREC();
}

void AdsManager::RepositionMREC(MaxAdPosition pos) {
    if (pos == MrecPos) return;
    MrecPos = pos;
    if (AdNetworkAppLovin* m = max()) m->UpdateMrecPosition(pos);
}

// The snapshot in BannerWasActive / MrecWasActive belongs to the holds together: the first hold takes
// it, later ones keep it (the wishes are already cleared by then), and it is restored when the last
// hold ends. Two writers copying in turn would otherwise leave the second copy with the cleared wishes
// and the banner the game wanted would never come back.
void AdsManager::TakeBannerSnapshot() {
    if (BannersHeld()) return;
    BannerWasActive = bannerStatus_;
    MrecWasActive = mrecStatus_;
}

void AdsManager::HoldBanners(BannerHold owner) {
    TakeBannerSnapshot();
    bannerHolds_ |= static_cast<unsigned>(owner);
    if (owner == BannerHold::Popup) popupJoinedHold_ = true;
    HideBanner();
    HideRectBanners();
}

bool AdsManager::ReleaseBanners(BannerHold owner) {
    bannerHolds_ &= ~static_cast<unsigned>(owner);
    if (BannersHeld()) return false;
    popupJoinedHold_ = false;
    return true;
}

void AdsManager::HideAllBanners() {
    HoldBanners(BannerHold::Popup);
}

void AdsManager::ResumeAllBanners() {
    // While an app-open ad still holds them, its close brings the banner back.
    if (!ReleaseBanners(BannerHold::Popup)) return;
    if (BannerWasActive) ShowAdaptiveBanner();
    if (MrecWasActive) ShowRectBanner();
}

void AdsManager::OnAppOpenClosed() {
    engine::Handle<AdsManager> self(this);
    MethodInvoker::InvokeDelayed(
        [self] {
            AdsManager* m = self.get();
            if (!m) return;
            // A later app-open ad that is on screen now ends the hold with its own close.
            if (m->IsAppOpenShowing()) return;
            // The popup still holds the snapshot: its close restores every banner kind it holds, the
            // MREC included.
            bool popupTookPart = m->BannersHeldBy(BannerHold::Popup) || m->popupJoinedHold_;
            if (!m->ReleaseBanners(BannerHold::AppOpen)) return;
            if (m->BannerWasActive) m->ShowAdaptiveBanner();
            // An MREC is not brought back after an app-open ad alone; one the popup held too comes
            // back with the last hold.
            if (popupTookPart && m->MrecWasActive) {
                m->ShowRectBanner();
            } else {
                m->mrecStatus_ = false;
                m->MrecWasActive = false;
            }
        },
        1.f, true);
}

void AdsManager::OnAppOpenFailed() {
    // As for an app-open ad that fails to show: its banners are not restored; a hold that is left (the
    // popup's) restores them when it ends.
    ReleaseBanners(BannerHold::AppOpen);
}

void AdsManager::OnRemoteApplied(bool showAllAdsBefore) {
    if (!showAllAdsBefore || ShowAllAds) return;
    // The master switch went off: what is on screen goes at once, and the adapters' refreshes find
    // nobody wanting it.
    engine::Log::Info("ShowAllAds is now false: banners and MRECs are hidden");
    HideBanner();
    HideRectBanners();
}

// --- Utilities -----------------------------------------------------------------------------

void AdsManager::ShowInternetPanel(bool value) {
    if (auto* popup = dynamic_cast<InternetPopupControl*>(InternetPanel.get())) popup->Hide(!value);
}

void AdsManager::SetInternetCallback(std::function<void(bool)> onStatusChange) {
    if (InternetChecker) InternetChecker->SetCallback(std::move(onStatusChange));
}

AdmobConsentController* AdsManager::consentController() const {
    return AdmobConsent.get();
}

void AdsManager::LogEvent(std::string_view Event) {
    // Firebase Analytics drops a name over 40 characters without telling the caller. The game's names
    // stay as they are (dashboards key on them); the first use of each such name says so once.
    if (Event.size() > kMaxEventNameLength && longEventNamesWarned_.insert(std::string(Event)).second)
        engine::Log::Warning(
            "Analytics event \"{}\" has {} characters; Firebase Analytics drops names longer than {}, so "
            "this event is not recorded",
            Event, Event.size(), kMaxEventNameLength);
    // The SDK also drops an event with an otherwise invalid name (with a warning) and ignores events
    // while collection is off.
    firebase::analytics::LogEvent(Event, {});
}

std::optional<std::string> AdsManager::GetAdvertisingID() {
    try {
        StartCoroutine(AdvertisingIdRoutine());
    } catch (...) {
        // The lookup only logs; a failure to start it is of no consequence.
    }
    return std::nullopt;
}

engine::Routine AdsManager::AdvertisingIdRoutine() {
    AdvertisingIdInfo info = AdvertisingIdClient::getAdvertisingIdInfo(engine());
    engine::Log::Info("Ad ID: {}", info.id);
    engine::Log::Info("Limit Ad Tracking Enabled: {}", info.isLimitAdTrackingEnabled ? "True" : "False");
    co_await engine::NextFrame{};
}

bool AdsManager::isTablet() const {
    AdNetworkAppLovin* m = max();
    return m && m->IsTablet();
}

const AdsRemoteSettings& AdsManager::RemoteSettings() {
    if (m_Remote) return *m_Remote;
    std::string text = FirebaseRemote::GetValueString(AdsRemoteSettings::RemoteKey).Value();
    ParsedAdsSettings parsed = AdsRemoteSettings::FromJson(text);
    if (!parsed.record) {
        DebugAds::LogError(DebugTag::Firebase, "AdsSettings could not be read (" + parsed.error +
                                                   "); the record's defaults stand in for it");
        m_Remote = AdsRemoteSettings{};
    } else {
        m_Remote = *parsed.record;
    }
    return *m_Remote;
}

}  // namespace coinlume
