#pragma once
// The monetization package on the real SDK stand-ins: one scene object with the ads manager, both
// adapters, the consent controller and the attribution bridge, on a fresh headless engine whose
// simulated networks answer without jitter. The package's class-wide state is reset around each test.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "monetization/AdNetworkAdmob.h"
#include "monetization/AdNetworkAppLovin.h"
#include "monetization/AdSdkHost.h"
#include "monetization/AdsManager.h"
#include "monetization/PackageState.h"
#include "sdk/common/AdsProfile.h"
#include "services/AdmobConsentController.h"
#include "services/AttributionBridge.h"
#include "services/MobileToast.h"

namespace adstest {

using coinlume::AdsManager;
using Format = sdk::AdFormat;
using sdk::Index;

inline constexpr const char* kMaxBanner = "max-banner";
inline constexpr const char* kMaxMrec = "max-mrec";
inline constexpr const char* kMaxInterstitial = "max-inter";
inline constexpr const char* kMaxRewarded = "max-rewarded";
inline constexpr const char* kMaxAppOpen = "max-appopen";

// Loads answer after exactly one second, initializations after half a second (AdMob) and one second
// (MAX); every load fills; full-screen ads close themselves after five seconds.
inline sdk::AdsProfile FastProfile() {
    sdk::AdsProfile p = sdk::DefaultAdsProfile();
    for (sdk::AdNetworkProfile* n : {&p.gma, &p.max}) {
        n->seed = 7;
        n->loadLatencyJitterSeconds = 0.0;
        n->loadLatencySeconds = 1.0;
        n->showDurationSeconds = 5.0;
    }
    p.gma.initLatencySeconds = 0.5;
    p.max.initLatencySeconds = 1.0;
    p.consent.updateLatencySeconds = 0.3;
    return p;
}

class AdsPackageTest : public ::testing::Test {
protected:
    explicit AdsPackageTest(engine::EngineOptions options = {}) : e(std::move(options)) {
        ResetStatics();
        host = &coinlume::AdSdkHost::Configure(e, FastProfile());
        object = &e.CreateObject("AdsManager");
        manager = &object->AddComponent<coinlume::AdsManager>();
        admob = &object->AddComponent<coinlume::AdNetworkAdmob>();
        max = &object->AddComponent<coinlume::AdNetworkAppLovin>();
        consent = &object->AddComponent<coinlume::AdmobConsentController>();
        manager->Admob = admob;
        manager->Applovin = max;
        manager->AdmobConsent = consent;
        manager->BannerID = "admob-banner";
        manager->MrecID = "admob-mrec";
        manager->InterstitialID = "admob-inter";
        manager->RewardedID = "admob-rewarded";
        manager->AppOpenID = "admob-appopen";
        manager->MaxBanner = kMaxBanner;
        manager->MaxMrec = kMaxMrec;
        manager->MaxInterstitial = kMaxInterstitial;
        manager->MaxRewarded = kMaxRewarded;
        manager->MaxAppopen = kMaxAppOpen;
    }
    ~AdsPackageTest() override { ResetStatics(); }

public:
    // The package's single instances, cleared between tests (also by tests with a scene of their own).
    static void ResetStatics() { coinlume::ResetPackageState(); }

protected:
    gma::MobileAds& gmaSdk() { return host->gma(); }
    applovin::MaxSdk& maxSdk() { return host->max(); }
    gma::ump::UserMessagingPlatform& ump() { return host->ump(); }

    // Frames until `done` holds; false if it did not within `maxRealSeconds`.
    bool RunUntil(const std::function<bool()>& done, double maxRealSeconds = 60.0) {
        double limit = e.unscaledTime() + maxRealSeconds;
        while (!done()) {
            if (e.unscaledTime() >= limit) return false;
            e.Tick();
        }
        return true;
    }
    void RunRealSeconds(double seconds) {
        double until = e.unscaledTime() + seconds - 1e-9;
        while (e.unscaledTime() < until) e.Tick();
    }
    // Initializes the package and runs until both networks are up and the first ads have loaded.
    void StartPackage() {
        manager->Initialize();
        ASSERT_TRUE(RunUntil([&] { return admob->isInitialized && max->isInitialized; }));
        RunRealSeconds(6.0);  // MAX's first rewarded load starts 5 s after MAX; every load takes 1 s
    }
    void UserLeavesAndReturns() {
        e.QueueApplicationPause(true);
        e.Tick();
        e.QueueApplicationPause(false);
        e.Tick();
    }
    // The first line containing `text`, or -1.
    long FirstLine(const std::string& text) const {
        auto lines = log.Texts();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) return static_cast<long>(i);
        return -1;
    }
    std::vector<std::string> Toasts() { return coinlume::ToastOverlay::Of(e).messages(); }
    bool GmaBannerVisible(Format format = Format::Banner) {
        for (const auto& b : gmaSdk().VisibleBanners())
            if (b.format == sdk::FormatDisplayName(format)) return true;
        return false;
    }
    bool MaxViewVisible(const std::string& unit) {
        for (const auto& b : maxSdk().VisibleBanners())
            if (b.unitId == unit) return true;
        return false;
    }

    engine::Engine e;
    engine::LogCapture log;
    coinlume::AdSdkHost* host = nullptr;
    engine::GameObject* object = nullptr;
    coinlume::AdsManager* manager = nullptr;
    coinlume::AdNetworkAdmob* admob = nullptr;
    coinlume::AdNetworkAppLovin* max = nullptr;
    coinlume::AdmobConsentController* consent = nullptr;
};

}  // namespace adstest
