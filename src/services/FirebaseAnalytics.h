#pragma once
// The game's Firebase Analytics: collection start, the consent state and the two revenue reports.
// The revenue reports run on the ad SDK's thread that raised the paid event: they read only
// FirebaseInitializer::hasInitialized, build their parameters and call the two SDKs.
#include <functional>

#include "monetization/AdImpressionData.h"
#include "monetization/AnalyticsManager.h"
#include "services/RevenueInputs.h"

namespace coinlume {

class FirebaseAnalytics {
public:
    // Main thread: switches Firebase Analytics collection on.
    static void InitAnalytics();
    // Main thread: passes the consent controller's personalization flag to Firebase as the ad storage,
    // ad user data and ad personalization consent. Does nothing before the Firebase start succeeded.
    static void UpdateConsentStatus();
    // Any thread. A null paid value or ad info ends the report without output.
    static void SendRevenueAdmob(const AdmobPaidValue* admobAd, const AdImpressionData& data);
    static void SendRevenueApplovin(const MaxAdInfo* maxAd, AnalyticsManager::AdFormatX format);

    // The consent controller hands over how to read its isPersonalized flag. Main thread.
    static void SetPersonalizationSource(std::function<bool()> isPersonalized);
    // Forgets the personalization source and the reports' one-time warnings (tests, a new run).
    static void Reset();

    // "BANNER", "MREC", "INTER", "REWARDED"; other formats give their enumeration name.
    static std::string AttributionLabel(AnalyticsManager::AdFormatX format);
};

}  // namespace coinlume
