#include "content/AdsPackage.h"

#include "content/AdOverlayView.h"
#include "content/AdsLabStarter.h"
#include "monetization/AdNetworkAdmob.h"
#include "monetization/AdNetworkAppLovin.h"
#include "monetization/AdsManager.h"
#include "services/AdmobConsentController.h"
#include "services/AttributionBridge.h"

namespace content {

namespace {

void ConfigureManager(coinlume::AdsManager& m) {
    // Google's public test units stand in for the AdMob units; the MAX units are the lab's own.
    m.BannerID = "ca-app-pub-3940256099942544/6300978111";
    m.MrecID = "ca-app-pub-3940256099942544/6300978111";
    m.InterstitialID = "ca-app-pub-3940256099942544/1033173712";
    m.RewardedID = "ca-app-pub-3940256099942544/5224354917";
    m.AppOpenID = "ca-app-pub-3940256099942544/9257395921";
    m.MaxBanner = "lab-max-banner";
    m.MaxMrec = "lab-max-mrec";
    m.MaxInterstitial = "lab-max-interstitial";
    m.MaxRewarded = "lab-max-rewarded";
    m.MaxAppopen = "lab-max-appopen";
    m.BannerPos = coinlume::AdsManager::MaxAdPosition::BottomCenter;
    m.MrecPos = coinlume::AdsManager::MaxAdPosition::Centered;
    m.PrivacyPolicy = "https://example.com/privacy-policy";
}

}  // namespace

void BuildAdsPackage(engine::Engine& e) {
    engine::GameObject& package = e.CreateObject("AdsManager");
    auto& manager = package.AddComponent<coinlume::AdsManager>();
    auto& admob = package.AddComponent<coinlume::AdNetworkAdmob>();
    auto& max = package.AddComponent<coinlume::AdNetworkAppLovin>();
    auto& consent = package.AddComponent<coinlume::AdmobConsentController>();
    auto& bridge = package.AddComponent<coinlume::AttributionBridge>();
    ConfigureManager(manager);
    manager.Admob = &admob;
    manager.Applovin = &max;
    manager.AdmobConsent = &consent;
    bridge.AppKey = "5f3a9c0e7b2d4168";
}

void EnsureAdsPackage(engine::Engine& e) {
    AdOverlayView::Ensure(e);
    if (coinlume::AdsManager::instance) return;
    BuildAdsPackage(e);
    e.CreateObject("AdsStarter").AddComponent<AdsLabStarter>();
}

}  // namespace content
