/*
 * Passes a reward callback and the placement name to the ads manager; without a manager it logs an
 * error and no reward follows.
 */
#include "monetization/RewardedAdAdapter.h"

#include "engine/core/Log.h"
#include "monetization/AdsManager.h"

namespace coinlume {

void RewardedAdAdapter::CallRewardedAd() {
    AdsManager* manager = AdsManager::instance;
    if (!manager) {
        engine::Log::Error("RewardedAdAdapter: no ads manager; no rewarded video for \"{}\"", PlacementName);
        return;
    }
    // The callback goes through a handle instead of this, since the component may be gone when the
    // reward arrives.
    engine::Handle<RewardedAdAdapter> self(this);
    manager->ShowRewardedAD(
        [self] {
            if (RewardedAdAdapter* adapter = self.get()) adapter->OnRewardComplete.Invoke();
        },
        PlacementName);
}

}  // namespace coinlume
