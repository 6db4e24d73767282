/*
 * Overwrites the live tunable fields from one remote record and keeps the live pointer from
 * outliving its object.
 */
#include "monetization/AdsManagerSettings.h"

namespace coinlume {

AdsManagerSettings::~AdsManagerSettings() {
    // A successor that registered itself before this one was destroyed stays live.
    if (live_ == this) live_ = nullptr;
}

void AdsManagerSettings::ApplyRemote(const AdsRemoteSettings& record) {
    bool showAllAdsBefore = ShowAllAds;
    m_Remote = record;
    ShowAllAds = record.ShowAllAds;
    ShowInternetPopup = record.ShowInternetPopup;
    UseAdmobSDK = record.UseAdmobSDK;
    UseAdmobAppopen = record.UseAdmobAppopen;
    UseMaxAppopen = record.UseMaxAppopen;
    UseAdmobCollapsible = record.UseAdmobCollapsible;
    DisableMaxOn2GBDevices = record.DisableMaxOn2GBDevices;
    // A JSON text without this member still gives 10, which replaces the scene value 3.
    NextInterstitialDelay = record.NextInterstitialDelay;
    BannerRefreshRate = record.BannerRefreshRate;
    MRecRefreshRate = record.MRecRefreshRate;
    HalfADCLOSE = record.HalfADCLOSE;
    BannerCLOSE = record.BannerCLOSE;
    RectBannerCLOSE = record.RectBannerCLOSE;
    GamePlayAd = record.GamePlayAd;
    // Called last, so the hook finds the new values in place.
    OnRemoteApplied(showAllAdsBefore);
}

}  // namespace coinlume
