#pragma once
// The contract of an ad network adapter: a component beside the ads manager that starts its SDK and
// answers whether a full-screen ad is ready. Main thread.
#include "engine/core/Component.h"

namespace coinlume {

class AdNetworkBase : public engine::Component {
public:
    // The network's SDK has reported that it is ready.
    bool isInitialized = false;

    virtual void Initialize() = 0;
    // Whether an interstitial is ready; when none is and `doRequest` is true, a load starts.
    virtual bool HasInterstitial(bool doRequest) = 0;
    // The same for rewarded videos.
    virtual bool HasRewarded(bool doRequest) = 0;
};

}  // namespace coinlume
