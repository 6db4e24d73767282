#pragma once
// The test panel: one handler per ads-manager operation for the panel's buttons, and a counter of
// granted rewards. Main thread.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/present/Text.h"

namespace coinlume {

class TestAds : public engine::Component {
public:
    engine::Handle<engine::Text> RewardCounter;  // scene value
    int rewardCount = 0;

    void ShowInterstitial();
    void ShowRewarded();
    void ShowAppOpen();
    void BannerShow();
    void BannerHide();
    void BannerDestroy();
    void MrecShow();
    void MrecHide();
    void MrecDestroy();
    void ShowPrivacyPolicy();
    void ReloadScene();

private:
    static class AdsManager* Manager();
};

}  // namespace coinlume
