#pragma once
// The ads manager's remotely tuned fields and its remote record: what the remote configuration
// writes when "AdsSettings" arrives and what the package's shared helpers read. The ads manager
// derives from this and registers itself as the live one for as long as it lives. Main thread.
#include <optional>

#include "monetization/AdsRemoteSettings.h"

namespace coinlume {

class AdsManagerSettings {
public:
    AdsManagerSettings() = default;
    virtual ~AdsManagerSettings();
    AdsManagerSettings(const AdsManagerSettings&) = delete;
    AdsManagerSettings& operator=(const AdsManagerSettings&) = delete;

    // Scene values; overwritten by the remote record.
    bool ShowAllAds = true;
    bool ShowInternetPopup = false;
    bool UseAdmobSDK = true;
    bool UseAdmobAppopen = true;
    bool UseMaxAppopen = true;
    bool UseAdmobCollapsible = false;
    bool DisableMaxOn2GBDevices = true;
    int NextInterstitialDelay = 3;  // seconds (the remote record's own default is 10)
    int BannerRefreshRate = 10;     // seconds
    int MRecRefreshRate = 10;       // seconds
    bool HalfADCLOSE = false;
    bool BannerCLOSE = false;
    bool RectBannerCLOSE = false;
    bool GamePlayAd = false;

    // The remote record, once one has been parsed.
    std::optional<AdsRemoteSettings> m_Remote;

    // Keeps the record as m_Remote and copies its fourteen fields into the fields above, then lets the
    // ads manager react to what changed.
    void ApplyRemote(const AdsRemoteSettings& record);

    // The registered ads manager, or null when there is none.
    static AdsManagerSettings* live() { return live_; }
    // The ads manager registers itself when it is created; a destroyed one unregisters itself.
    static void SetLive(AdsManagerSettings* settings) { live_ = settings; }

protected:
    // After a record was applied; `showAllAdsBefore` is the master switch as it was before it.
    virtual void OnRemoteApplied(bool showAllAdsBefore) { (void)showAllAdsBefore; }

private:
    static inline AdsManagerSettings* live_ = nullptr;
};

}  // namespace coinlume
