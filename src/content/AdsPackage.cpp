#include "content/AdsPackage.h"

#include "content/PolicyGate.h"
#include "content/ServicePanels.h"
#include "content/StudioSettings.h"

#include "monetization/AdNetworkAdmob.h"
#include "monetization/AdNetworkAppLovin.h"
#include "monetization/AdsManager.h"
#include "services/AdmobConsentController.h"
#include "services/AttributionBridge.h"
#include "services/InternetPanelManager.h"

namespace content {
namespace {

void ConfigureManager(coinlume::AdsManager& m) {
    // Google's public test units stand in for the AdMob units; the MAX units are the game's own.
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
    m.PrivacyPolicy = std::string(kPrivacyPolicyUrl);
}

}  // namespace

void EnsureAdsPackage(engine::Engine& e, Attribution attribution) {
    // A reload keeps the running package instead of building a second copy (whose attribution bridge
    // would start, then go with its object).
    if (coinlume::AdsManager::instance) return;
    EnsureServicePanels(e);
    engine::GameObject& package = e.CreateObject("AdsManager");
    auto& manager = package.AddComponent<coinlume::AdsManager>();
    auto& admob = package.AddComponent<coinlume::AdNetworkAdmob>();
    auto& max = package.AddComponent<coinlume::AdNetworkAppLovin>();
    auto& consent = package.AddComponent<coinlume::AdmobConsentController>();
    // The bridge starts the attribution SDK when it starts, so on the game's start its object waits
    // for the player's acceptance.
    engine::GameObject& attributionObject = e.CreateObject("AttributionBridge", &package.transform());
    if (attribution == Attribution::AfterPolicy) {
        attributionObject.SetActive(false);
        package.AddComponent<PolicyGate>().activateOnAccept.push_back(&attributionObject);
    }
    auto& bridge = attributionObject.AddComponent<coinlume::AttributionBridge>();
    ConfigureManager(manager);
    manager.Admob = &admob;
    manager.Applovin = &max;
    manager.AdmobConsent = &consent;
    bridge.AppKey = "5f3a9c0e7b2d4168";
    // The popup follows the checker, so it comes and goes with the network (while the remote record
    // allows it: ShowInternetPopup).
    auto& internet = package.AddComponent<coinlume::InternetPanelManager>();
    internet.Visibility = coinlume::InternetPanelManager::PopupStatus::OnUpdateLoop;
    manager.InternetPanel = &internet;
}

}  // namespace content
