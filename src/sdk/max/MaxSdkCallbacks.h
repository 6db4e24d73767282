#pragma once
// The MAX stand-in's events, grouped by format as MaxSdkCallbacks has them. Every event is raised
// on the MAX worker thread ("max-worker"), or on the main thread through the engine's platform
// queue when MaxSdk::SetInvokeEventsOnMainThread(true). The first argument is the ad unit id.
#include <string>

#include "sdk/common/SdkEvent.h"
#include "sdk/max/MaxTypes.h"

namespace applovin {

struct AdViewCallbacks {
    sdk::SdkEvent<const std::string&, const AdInfo&> OnAdLoadedEvent;  // every refresh raises it again
    sdk::SdkEvent<const std::string&, const ErrorInfo&> OnAdLoadFailedEvent;
    sdk::SdkEvent<const std::string&, const AdInfo&> OnAdClickedEvent;
    sdk::SdkEvent<const std::string&, const AdInfo&> OnAdRevenuePaidEvent;  // per impression on screen
    sdk::SdkEvent<const std::string&, const AdInfo&> OnAdExpandedEvent;
    sdk::SdkEvent<const std::string&, const AdInfo&> OnAdCollapsedEvent;
};

struct FullScreenCallbacks {
    sdk::SdkEvent<const std::string&, const AdInfo&> OnAdLoadedEvent;
    sdk::SdkEvent<const std::string&, const ErrorInfo&> OnAdLoadFailedEvent;
    sdk::SdkEvent<const std::string&, const AdInfo&> OnAdDisplayedEvent;
    sdk::SdkEvent<const std::string&, const ErrorInfo&, const AdInfo&> OnAdDisplayFailedEvent;
    sdk::SdkEvent<const std::string&, const AdInfo&> OnAdClickedEvent;
    sdk::SdkEvent<const std::string&, const AdInfo&> OnAdRevenuePaidEvent;
    sdk::SdkEvent<const std::string&, const AdInfo&> OnAdHiddenEvent;
};

struct RewardedCallbacks : FullScreenCallbacks {
    // Watched to the end: raised before the hidden event. Never after a display failure or an early close.
    sdk::SdkEvent<const std::string&, const Reward&, const AdInfo&> OnAdReceivedRewardEvent;
};

struct MaxSdkCallbacks {
    sdk::SdkEvent<const SdkConfiguration&> OnSdkInitializedEvent;
    AdViewCallbacks Banner;
    AdViewCallbacks MRec;
    FullScreenCallbacks Interstitial;
    RewardedCallbacks Rewarded;
    FullScreenCallbacks AppOpen;
};

}  // namespace applovin
