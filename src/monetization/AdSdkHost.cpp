/*
 * Builds the three ad SDK objects from one profile and stops them together; a later profile is
 * applied to the existing objects, so references already handed out stay valid.
 */
#include "monetization/AdSdkHost.h"

#include "sdk/common/EngineOwned.h"
#include "sdk/common/NetworkLink.h"

namespace coinlume {

AdSdkHost::AdSdkHost(engine::Engine& engine, const sdk::AdsProfile& profile)
    : gma_(std::make_unique<gma::MobileAds>(engine, profile.gma)),
      max_(std::make_unique<applovin::MaxSdk>(engine, profile.max)),
      ump_(std::make_unique<gma::ump::UserMessagingPlatform>(engine, profile.consent)) {
    if (!profile.offline.empty()) sdk::NetworkLink::Of(engine).SetSchedule(profile.offline);
}

// All three SDKs stop before any member is destroyed, in the reverse of their construction order.
AdSdkHost::~AdSdkHost() {
    // Each shut-down joins its worker: no SDK event is raised once the host is gone.
    ump_->Shutdown();
    max_->Shutdown();
    gma_->Shutdown();
}

AdSdkHost& AdSdkHost::Of(engine::Engine& engine) {
    return sdk::EngineOwned<AdSdkHost>(engine);
}

AdSdkHost& AdSdkHost::Configure(engine::Engine& engine, const sdk::AdsProfile& profile) {
    if (auto* existing = engine.GetSystem<AdSdkHost>()) {
        existing->gma().SetProfile(profile.gma);
        existing->max().SetProfile(profile.max);
        existing->ump().SetProfile(profile.consent);
        // An empty schedule is not passed on, so configuring with outages and then without them
        // leaves the earlier outages in force.
        if (!profile.offline.empty()) sdk::NetworkLink::Of(engine).SetSchedule(profile.offline);
        return *existing;
    }
    auto created = std::make_unique<AdSdkHost>(engine, profile);
    // The reference is taken before the move, which leaves the pointer null.
    AdSdkHost& host = *created;
    engine.AddSystem(std::move(created));
    return host;
}

std::array<sdk::OverlaySource*, 3> AdSdkHost::overlays() {
    return {gma_.get(), max_.get(), ump_.get()};
}

}  // namespace coinlume
