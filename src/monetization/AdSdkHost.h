#pragma once
// Owns the package's ad SDK stand-ins for one engine: Google Mobile Ads, its consent SDK (UMP) and
// AppLovin MAX, as the phone would hold them once per process. Created on first use and owned by the
// engine, which destroys it after every scene object, so components may still call the SDKs from
// OnDestroy. Main thread.
#include <array>
#include <memory>

#include "engine/core/Engine.h"
#include "sdk/common/AdOverlay.h"
#include "sdk/common/AdsProfile.h"
#include "sdk/gma/MobileAds.h"
#include "sdk/gma/UserMessagingPlatform.h"
#include "sdk/max/MaxSdk.h"

namespace coinlume {

class AdSdkHost final : public engine::EngineSystem {
public:
    explicit AdSdkHost(engine::Engine& engine, const sdk::AdsProfile& profile = sdk::DefaultAdsProfile());
    ~AdSdkHost() override;

    // The engine's host, created with the stand-ins' default profiles on first use. Not from inside
    // an engine system's step (it may add a system).
    static AdSdkHost& Of(engine::Engine& engine);
    // Hands a simulated-network profile (a `--ads-profile` file, a test's scenario) to the three SDKs.
    static AdSdkHost& Configure(engine::Engine& engine, const sdk::AdsProfile& profile);

    gma::MobileAds& gma() { return *gma_; }
    applovin::MaxSdk& max() { return *max_; }
    gma::ump::UserMessagingPlatform& ump() { return *ump_; }

    // What a person sees of the three SDKs, for a renderer.
    std::array<sdk::OverlaySource*, 3> overlays();

private:
    std::unique_ptr<gma::MobileAds> gma_;
    std::unique_ptr<applovin::MaxSdk> max_;
    std::unique_ptr<gma::ump::UserMessagingPlatform> ump_;
};

}  // namespace coinlume
