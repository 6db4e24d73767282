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

    // The SDK's app key, 16 lower-case hexadecimal digits (a setting; a scene may set its own).
    // Emptied or malformed by a scene: attribution is off and the bridge says so when it starts.
    static constexpr std::string_view kDefaultAppKey = "c4e81f0a9d3b7265";
    std::string AppKey{kDefaultAppKey};

    void Start() override;
    void OnDestroy() override;

    // Called when the component starts, right after `instance` is set.
    void InitSDK();

    // Any thread. While no bridge is running (none has started yet, or the last one is gone) the
    // report is skipped, with one warning line per absence; while attribution is off, it is skipped
    // quietly.
    static void trackAdImpression(const MaxAdInfo& adInfo);
    static void trackAdImpressionAdmob(const AdmobPaidValue& adInfo, std::string_view type);

    // The SDK's ad type for a format label (surrounding blanks ignored, exact case): BANNER 5, INTER 3,
    // LEADER 8, MREC 8, REWARDED 4, anything else 0.
    static int AdType(std::string_view label);
    static bool IsWellFormedAppKey(std::string_view key);

    // Forgets that the absence was reported (a new run of the package, or a test).
    static void ResetWarnings() { absenceReported_ = false; }

private:
    static bool ReadyToReport();
    static inline std::atomic<bool> attributionOn_{false};
    static inline std::atomic<bool> absenceReported_{false};
};

}  // namespace coinlume
