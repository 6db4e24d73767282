/*
 * Feeds ad payments from AdMob and MAX into the static FirebaseAnalytics calls and compares what
 * reaches two recorders: ad_impression events in the Firebase simulation and impressions in the
 * attribution simulation. The two outputs are gated separately: the event needs
 * FirebaseInitializer::hasInitialized, the attribution report needs an AttributionBridge that has
 * started. That is why most tests call SetUpReporting first, send a payment, then read Impressions
 * and Reports. The other tests cover the label table, the consent status passed to Firebase, and
 * reports sent from a second thread while the engine ticks.
 */
#include "services/FirebaseAnalytics.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/GameObject.h"
#include "services/ServicesFixture.h"

namespace {

namespace fa = firebase::analytics;
using coinlume::AdImpressionData;
using coinlume::AdmobPaidValue;
using coinlume::AttributionBridge;
using coinlume::FirebaseAnalytics;
using coinlume::FirebaseInitializer;
using coinlume::MaxAdInfo;
using Format = coinlume::AnalyticsManager::AdFormatX;

constexpr const char* kAppKey = "00ff00ff00ff00ff";

class RevenueTest : public testing_support::ServicesTest {
protected:
    // A started attribution bridge and, unless told otherwise, a Firebase start that succeeded.
    void SetUpReporting(bool firebaseStarted = true) {
        auto& bridge = e.CreateObject("Attribution").AddComponent<AttributionBridge>();
        // The key has to be in place before the tick, because the tick is what starts the bridge.
        bridge.AppKey = kAppKey;
        e.Tick();
        // A failed ASSERT leaves only this helper; the calling test is marked as failed but still
        // runs on.
        ASSERT_EQ(AttributionBridge::instance.load(), &bridge);
        if (firebaseStarted) {
            fa::SetAnalyticsCollectionEnabled(true);
            FirebaseInitializer::hasInitialized = true;
        }
        // Start-up lines would spoil the tests that expect an empty log afterwards.
        log.Clear();
    }
    std::vector<fa::LoggedEvent> Impressions() { return firebaseSim.analytics().events("ad_impression"); }
    std::vector<attribution::AdImpression> Reports() { return attributionSim.recorder().impressions(); }
};

// Expected on AdMob and MAX reports alike. The explicit std::string and int64_t fix the type of
// each value as well as its content.
std::map<std::string, attribution::PropertyValue> FixedProperties() {
    return {{"K1", std::string("V1")}, {"K2", std::string("V2")}, {"K3", int64_t{2}}};
}

TEST_F(RevenueTest, AnAdmobPaidValueIsReportedInCurrencyUnitsAndAsAnECpm) {
    SetUpReporting();
    // The amount is in micro-units: 2500 / 1,000,000 = 0.0025 EUR for this one impression.
    AdmobPaidValue paid{2500, "EUR"};
    FirebaseAnalytics::SendRevenueAdmob(&paid, AdImpressionData{"ca-app-pub-1/2", Format::Interstitial});

    auto events = Impressions();
    ASSERT_EQ(events.size(), 1u);
    // The parameters are compared as a list, so their order counts too. A plain 0.0025 would not
    // match the value, since 0.0025f widened to double is a slightly different number.
    const std::vector<fa::Parameter> expected = {
        {"ad_platform", "Admob"},
        {"ad_source", "Admob_Native"},
        {"ad_unit_name", "ca-app-pub-1/2"},
        {"ad_format", "Interstitial"},
        {"value", static_cast<double>(0.0025f)},  // computed in single precision
        {"currency", "EUR"},
    };
    EXPECT_EQ(events[0].parameters, expected);

    auto reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    // Compared as a whole below, so fields not set here, such as adUnitId, are expected to keep
    // their defaults.
    attribution::AdImpression want;
    want.adNetworkPlatform = "Admob";
    want.mediationPlatform = "none";
    want.adType = 3;
    // Revenue per thousand impressions: 0.0025 EUR * 1000 = 2.5.
    want.ecpm = 2.5;
    want.currency = "EUR";
    want.rendered = true;
    want.customProperties = FixedProperties();
    EXPECT_EQ(reports[0], want);
}

TEST_F(RevenueTest, EachAdmobFormatHasItsAttributionType) {
    SetUpReporting();
    // AppOpen and CollapsibleBanner have no attribution type of their own and give 0, yet they are
    // still reported: the size checks below want six reports for six formats.
    const std::pair<Format, int> cases[] = {{Format::Banner, 5},       {Format::MRec, 8},
                                            {Format::Interstitial, 3}, {Format::Rewarded, 4},
                                            {Format::AppOpen, 0},      {Format::CollapsibleBanner, 0}};
    AdmobPaidValue paid{1000, "USD"};
    for (auto [format, type] : cases)
        FirebaseAnalytics::SendRevenueAdmob(&paid, AdImpressionData{"unit", format});
    auto events = Impressions();
    auto reports = Reports();
    // Must stop the test on a mismatch, because the loop below indexes both lists by the position
    // in cases.
    ASSERT_EQ(events.size(), std::size(cases));
    ASSERT_EQ(reports.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Index 3 is the place of ad_format in the event's fixed parameter order.
        EXPECT_EQ(events[i].parameters[3], fa::Parameter("ad_format", coinlume::ToString(cases[i].first)));
        EXPECT_EQ(reports[i].adType, cases[i].second) << coinlume::ToString(cases[i].first);
    }
    // The loop takes its expected label from ToString itself, so a changed label would go
    // unnoticed there; this literal pins one of them.
    EXPECT_EQ(events[0].parameters[3], fa::Parameter("ad_format", "Banner"));
}

TEST_F(RevenueTest, AMaxMrecIsReportedInDollarsAndAsAnECpm) {
    SetUpReporting();
    // MAX revenue is already in dollars and is passed on as a double, without the micro-unit
    // division or the single precision of the AdMob path. The event's ad_format is the format's
    // name, MRec, not the MREC label in this info.
    MaxAdInfo info{"AppLovin Exchange", "mrec-unit", "MREC", 0.002};
    FirebaseAnalytics::SendRevenueApplovin(&info, Format::MRec);

    auto events = Impressions();
    ASSERT_EQ(events.size(), 1u);
    const std::vector<fa::Parameter> expected = {
        {"ad_platform", "AppLovin"},
        {"ad_source", "AppLovin Exchange"},
        {"ad_unit_name", "mrec-unit"},
        {"ad_format", "MRec"},
        {"value", 0.002},
        {"currency", "USD"},
    };
    EXPECT_EQ(events[0].parameters, expected);

    auto reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].adType, 8);
    // 0.002 USD * 1000 = 2.0, compared with a tolerance for the rounding of the product.
    EXPECT_DOUBLE_EQ(reports[0].ecpm, 2.0);
    // Here the network that filled the ad is the platform and AppLovin the mediation; an AdMob
    // report has Admob and "none" instead.
    EXPECT_EQ(reports[0].adNetworkPlatform, "AppLovin Exchange");
    EXPECT_EQ(reports[0].mediationPlatform, "AppLovin");
    EXPECT_EQ(reports[0].adUnitId, std::optional<std::string>("mrec-unit"));
    EXPECT_EQ(reports[0].adNetworkAppId, std::nullopt);
    EXPECT_EQ(reports[0].currency, "USD");
    EXPECT_TRUE(reports[0].rendered);
    EXPECT_EQ(reports[0].customProperties, FixedProperties());
}

// MAX gives -1 when it cannot estimate an impression's revenue: not a payment, reported nowhere.
TEST_F(RevenueTest, ANegativeMaxRevenueIsDroppedWithAWarning) {
    SetUpReporting();
    MaxAdInfo info{"AppLovin", "max-inter", "INTER", -1.0};
    FirebaseAnalytics::SendRevenueApplovin(&info, Format::Interstitial);
    EXPECT_TRUE(Impressions().empty());
    EXPECT_TRUE(Reports().empty());
    EXPECT_TRUE(log.Contains("MAX impression INTER max-inter reports revenue -1; not reported"));
    MaxAdInfo zero{"AppLovin", "max-inter", "INTER", 0.0};  // zero is a (worthless) impression
    FirebaseAnalytics::SendRevenueApplovin(&zero, Format::Interstitial);
    // These are totals for the whole test: 1 means that the zero came through and the negative one
    // still left nothing. Only revenue below zero is dropped.
    EXPECT_EQ(Impressions().size(), 1u);
    EXPECT_EQ(Reports().size(), 1u);
}

// The AdMob line reads in currency units like MAX's beside it, not in micro-units.
TEST_F(RevenueTest, TheAdmobImpressionLineIsInCurrencyUnits) {
    SetUpReporting();
    // 8000 / 1,000,000 = 0.008. The log line uses the short label INTER, while the analytics event
    // says Interstitial.
    AdmobPaidValue paid{8000, "USD"};
    FirebaseAnalytics::SendRevenueAdmob(&paid, AdImpressionData{"unit", Format::Interstitial});
    EXPECT_TRUE(log.Contains("AttributionBridge: AdMob impression INTER 0.008 USD"));
    EXPECT_FALSE(log.Contains("INTER 8000"));
}

TEST_F(RevenueTest, BeforeTheFirebaseStartOnlyTheAttributionReportIsMade) {
    SetUpReporting(/*firebaseStarted=*/false);
    fa::SetAnalyticsCollectionEnabled(true);  // even with collection on, the game holds the event back
    AdmobPaidValue paid{2500, "EUR"};
    FirebaseAnalytics::SendRevenueAdmob(&paid, AdImpressionData{"unit", Format::Banner});
    MaxAdInfo info{"net", "unit", "BANNER", 0.01};
    FirebaseAnalytics::SendRevenueApplovin(&info, Format::Banner);
    EXPECT_TRUE(Impressions().empty());
    // One report from each network: the attribution side does not wait for Firebase.
    EXPECT_EQ(Reports().size(), 2u);
}

TEST_F(RevenueTest, NoPaidValueOrAdInfoMeansNoOutputAtAll) {
    SetUpReporting();
    // A null pointer has to end the call before anything is sent or logged, even though both
    // outputs are ready here.
    FirebaseAnalytics::SendRevenueAdmob(nullptr, AdImpressionData{"unit", Format::Banner});
    FirebaseAnalytics::SendRevenueApplovin(nullptr, Format::Banner);
    EXPECT_TRUE(Impressions().empty());
    EXPECT_TRUE(Reports().empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(RevenueTest, AReportBeforeTheBridgeHasStartedSkipsAttributionWithOneWarning) {
    // SetUpReporting is left out on purpose, since it would start a bridge. The missing bridge
    // costs only the attribution report; the event still goes out.
    fa::SetAnalyticsCollectionEnabled(true);
    FirebaseInitializer::hasInitialized = true;
    AdmobPaidValue paid{2500, "EUR"};
    FirebaseAnalytics::SendRevenueAdmob(&paid, AdImpressionData{"unit", Format::Rewarded});
    EXPECT_EQ(Impressions().size(), 1u);
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("AttributionBridge has not started"));
}

TEST(AttributionAdTypes, LabelsAreTrimmedAndCompareExactly) {
    // The table shows the limits of the match: outer blanks and tabs are ignored, but case counts,
    // and REWARDED_INTER is not taken for REWARDED or INTER. Unknown and empty labels give 0, and
    // LEADER shares type 8 with MREC.
    const std::pair<const char*, int> cases[] = {
        {"BANNER", 5},   {" BANNER\t", 5}, {"INTER", 3},          {"LEADER", 8}, {"MREC", 8},
        {"REWARDED", 4}, {"banner", 0},    {"REWARDED_INTER", 0}, {"", 0},       {"APPOPEN", 0},
    };
    for (auto [label, type] : cases) EXPECT_EQ(AttributionBridge::AdType(label), type) << "'" << label << "'";
}

TEST_F(RevenueTest, ConsentFollowsThePersonalizationFlag) {
    bool personalized = false;
    // The lambda holds a reference to the local flag, so changing the flag changes the next
    // answer. The source must be removed before the test returns, which the nullptr call further
    // down does.
    FirebaseAnalytics::SetPersonalizationSource([&] { return personalized; });
    FirebaseAnalytics::UpdateConsentStatus();
    EXPECT_EQ(firebaseSim.analytics().consentUpdates(), 0) << "nothing before the Firebase start";

    FirebaseInitializer::hasInitialized = true;
    for (bool value : {false, true}) {
        personalized = value;
        // Texts is compared as a whole, so the lines of the previous round have to go first.
        log.Clear();
        FirebaseAnalytics::UpdateConsentStatus();
        auto status = value ? fa::ConsentStatus::Granted : fa::ConsentStatus::Denied;
        EXPECT_EQ(log.Texts(), (std::vector<std::string>{value ? "[Firebase] Consent status is Granted"
                                                               : "[Firebase] Consent status is Denied"}));
        std::map<fa::ConsentType, fa::ConsentStatus> expected = {
            {fa::ConsentType::AdStorage, status},
            {fa::ConsentType::AdUserData, status},
            {fa::ConsentType::AdPersonalization, status}};
        EXPECT_EQ(firebaseSim.analytics().consent(), expected) << "analytics storage is never set";
    }

    // Without a source there is no answer to pass on: one warning, and the update count stays at
    // the 2 made by the loop.
    FirebaseAnalytics::SetPersonalizationSource(nullptr);
    log.Clear();
    FirebaseAnalytics::UpdateConsentStatus();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_EQ(firebaseSim.analytics().consentUpdates(), 2);
}

// Same set-up under its own suite name, so a test filter can pick out the threaded test.
class RevenueThreads : public RevenueTest {};

TEST_F(RevenueThreads, ReportsFromAnSdkThreadWhileTheGameRuns) {
    SetUpReporting();
    constexpr int kReports = 2000;
    // The infos live inside the thread and nothing is captured by reference, so the only state
    // shared with the main thread is that behind the static calls and the engine.
    std::thread sdk([] {
        MaxAdInfo info{"net", "unit", "INTER", 0.01};
        AdmobPaidValue paid{10, "USD"};
        for (int i = 0; i < kReports; ++i) {
            FirebaseAnalytics::SendRevenueApplovin(&info, Format::Interstitial);
            FirebaseAnalytics::SendRevenueAdmob(&paid, AdImpressionData{"unit", Format::Interstitial});
        }
    });
    for (int i = 0; i < 20; ++i) e.Tick();
    // The recorders are read only after the join; before it the counts could still be growing.
    // Each pass sends one MAX and one AdMob report, so 2000 passes make 4000 on each side.
    sdk.join();
    EXPECT_EQ(Impressions().size(), 2u * kReports);
    EXPECT_EQ(Reports().size(), 2u * kReports);
}

}  // namespace
