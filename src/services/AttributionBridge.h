#pragma once
// Starts the attribution SDK when the component starts and forwards ad impressions to it.
#include <atomic>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "services/RevenueInputs.h"

namespace coinlume {

class AttributionBridge : public engine::Component {
public:
    // The started bridge; null before the first one has started and after it is destroyed. Read on the
    // ad SDKs' threads.
    static inline std::atomic<AttributionBridge*> instance{nullptr};

    // The SDK's app key, 16 lower-case hexadecimal digits (a setting). Empty or malformed: attribution
    // is off and the bridge says so when it starts.
    std::string AppKey;

    void Start() override;
    void OnDestroy() override;

    // Called when the component starts, right after `instance` is set.
    void InitSDK();

    // Any thread. Before a bridge has started, the report is skipped with one warning line; while
    // attribution is off, it is skipped quietly.
    static void trackAdImpression(const MaxAdInfo& adInfo);
    static void trackAdImpressionAdmob(const AdmobPaidValue& adInfo, std::string_view type);

    // The SDK's ad type for a format label (surrounding blanks ignored, exact case): BANNER 5, INTER 3,
    // LEADER 8, MREC 8, REWARDED 4, anything else 0.
    static int AdType(std::string_view label);
    static bool IsWellFormedAppKey(std::string_view key);

private:
    static bool ReadyToReport();
    static inline std::atomic<bool> attributionOn_{false};
};

}  // namespace coinlume
