/*
 * Passes the consent state and paid ad impressions on to Firebase Analytics and the attribution
 * bridge. Each revenue report logs an "ad_impression" event with Firebase only while
 * FirebaseInitializer::hasInitialized is true, but hands the impression to the bridge whatever
 * that flag says. Consent comes from a callback kept in this file, so UpdateConsentStatus passes
 * something on only after both a successful Firebase start and a call to SetPersonalizationSource.
 */
#include "services/FirebaseAnalytics.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "monetization/DebugAds.h"
#include "sdk/firebase/Analytics.h"
#include "services/AttributionBridge.h"
#include "services/FirebaseInitializer.h"

namespace coinlume {
namespace {
namespace fa = firebase::analytics;

// Empty until SetPersonalizationSource runs and again after Reset. It has no lock, so only
// main-thread code may touch it; the revenue reports, which run on ad SDK threads, must not read
// it.
std::function<bool()> g_isPersonalized;

}  // namespace

void FirebaseAnalytics::SetPersonalizationSource(std::function<bool()> isPersonalized) {
    g_isPersonalized = std::move(isPersonalized);
}

void FirebaseAnalytics::Reset() {
    SetPersonalizationSource(nullptr);
    AttributionBridge::ResetWarnings();
}

void FirebaseAnalytics::InitAnalytics() {
    fa::SetAnalyticsCollectionEnabled(true);
    DebugAds::Log(DebugTag::Firebase, "Analytics collection enabled");
}

void FirebaseAnalytics::UpdateConsentStatus() {
    if (!FirebaseInitializer::hasInitialized) return;
    if (!g_isPersonalized) {
        DebugAds::LogWarning(DebugTag::Firebase,
                             "Consent status unknown (no consent controller); not passed on");
        return;
    }
    // One flag decides all three consent types below, so they are granted or denied together.
    fa::ConsentStatus status = g_isPersonalized() ? fa::ConsentStatus::Granted : fa::ConsentStatus::Denied;
    DebugAds::Log(DebugTag::Firebase,
                  engine::format::Positional("Consent status is {0}", fa::ToString(status)));
    fa::SetConsent({{fa::ConsentType::AdStorage, status},
                    {fa::ConsentType::AdUserData, status},
                    {fa::ConsentType::AdPersonalization, status}});
}

// Gives AdMob impressions the labels MAX uses in MaxAdInfo::AdFormat, so the bridge sees one
// spelling for both networks. The Firebase events use ToString(format) instead.
std::string FirebaseAnalytics::AttributionLabel(AnalyticsManager::AdFormatX format) {
    using F = AnalyticsManager::AdFormatX;
    switch (format) {
        case F::Banner:
            return "BANNER";
        case F::MRec:
            return "MREC";
        case F::Interstitial:
            return "INTER";
        case F::Rewarded:
            return "REWARDED";
        default:
            return ToString(format);
    }
}

void FirebaseAnalytics::SendRevenueAdmob(const AdmobPaidValue* admobAd, const AdImpressionData& data) {
    if (!admobAd) return;
    // Micro-units become whole units of the currency: 2500 gives 0.0025. Only the Firebase event
    // uses this figure; the bridge gets the paid value as it came.
    float value = static_cast<float>(admobAd->Value) / 1000000.0f;
    if (FirebaseInitializer::hasInitialized) {
        fa::LogEvent("ad_impression", {
                                          {"ad_platform", "Admob"},
                                          {"ad_source", "Admob_Native"},
                                          {"ad_unit_name", data.AdUnit},
                                          {"ad_format", ToString(data.Format)},
                                          {"value", static_cast<double>(value)},
                                          {"currency", admobAd->CurrencyCode},
                                      });
    }
    // Outside the Firebase check, so a pending or failed Firebase start does not cost the
    // attribution report.
    AttributionBridge::trackAdImpressionAdmob(*admobAd, AttributionLabel(data.Format));
}

void FirebaseAnalytics::SendRevenueApplovin(const MaxAdInfo* maxAd, AnalyticsManager::AdFormatX format) {
    if (!maxAd) return;
    // MAX reports -1 (or another negative figure) when it cannot estimate an impression's revenue: no
    // payment to pass on, and a negative value would lower the revenue both services add up.
    if (!(maxAd->Revenue >= 0.0)) {
        // The negated comparison also catches NaN, which a plain "< 0" would let through. A
        // revenue of exactly 0 is reported.
        engine::Log::Warning("MAX impression {} {} reports revenue {}; not reported", maxAd->AdFormat,
                             maxAd->AdUnitIdentifier, maxAd->Revenue);
        return;
    }
    if (FirebaseInitializer::hasInitialized) {
        fa::LogEvent("ad_impression", {
                                          {"ad_platform", "AppLovin"},
                                          {"ad_source", maxAd->NetworkName},
                                          {"ad_unit_name", maxAd->AdUnitIdentifier},
                                          {"ad_format", ToString(format)},
                                          {"value", maxAd->Revenue},
                                          {"currency", "USD"},
                                      });
    }
    AttributionBridge::trackAdImpression(*maxAd);
}

}  // namespace coinlume
