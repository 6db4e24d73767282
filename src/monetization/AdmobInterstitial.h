#pragma once
// A self-contained AdMob interstitial slot with its own unit id: loads when it starts and again after
// each show. Talks to the Google Mobile Ads SDK directly, not through the ads manager, so it also works
// in a scene without one.
//
// Threads: main thread. The SDK's load answers and close events are handed to the engine's platform
// queue (drained every frame by the engine itself) and find the component through a handle; the paid
// report runs on the SDK's thread and touches nothing of the component.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "sdk/gma/FullScreenAd.h"

namespace coinlume {

class AdmobInterstitial : public engine::Component {
public:
    static constexpr const char* kTestUnit = "ca-app-pub-3940256099942544/1033173712";

    std::string interstitialId;        // scene value
    bool TestAds = false;              // scene value: Google's test unit instead of interstitialId
    bool bool_interstitialId = false;  // an interstitial is loaded and not yet shown
    std::shared_ptr<gma::InterstitialAd> interstitial;

    void Start() override;
    void ShowInterstitial();
    void OnDestroy() override;

private:
    void RequestInterstitial();
    void OnLoaded(const std::shared_ptr<gma::InterstitialAd>& ad);
};

}  // namespace coinlume
