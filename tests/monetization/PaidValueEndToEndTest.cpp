// From each SDK stand-in's paid event to the values analytics and attribution receive: AdMob pays in
// micro-units of its currency, MAX in dollars; both must reach "ad_impression" in currency units and
// attribution as an eCPM (per thousand).
#include "monetization/AdsPackageFixture.h"
#include "sdk/attribution/Simulation.h"
#include "sdk/firebase/Simulation.h"

namespace adstest {
namespace {

namespace fa = firebase::analytics;

struct PaidCase {
    const char* name;
    bool onMax;
    Format format;
    double revenue;  // per impression, as the stand-in's profile pays it
};
void PrintTo(const PaidCase& c, std::ostream* os) {
    *os << c.name;
}

class PaidValueTest : public AdsPackageTest, public ::testing::WithParamInterface<PaidCase> {
protected:
    PaidValueTest() { object->AddComponent<coinlume::AttributionBridge>(); }
};

double ValueOf(const fa::LoggedEvent& event, const std::string& name) {
    for (const fa::Parameter& p : event.parameters)
        if (p.name == name) return std::get<double>(p.value);
    return -1;
}
std::string TextOf(const fa::LoggedEvent& event, const std::string& name) {
    for (const fa::Parameter& p : event.parameters)
        if (p.name == name) return std::get<std::string>(p.value);
    return "";
}

TEST_P(PaidValueTest, ThePaidEventReachesAnalyticsInCurrencyUnitsAndAttributionAsAnECpm) {
    const PaidCase& c = GetParam();
    sdk::AdNetworkProfile gma = gmaSdk().profile(), max = maxSdk().profile();
    gma.format(c.format).revenue = c.revenue;
    max.format(c.format).revenue = c.revenue;
    if (!c.onMax) max.format(c.format).fillRate = 0;  // AdMob serves it
    gmaSdk().SetProfile(gma);
    maxSdk().SetProfile(max);
    StartPackage();
    auto& analytics = firebase::Simulation::Of(e).analytics();
    auto& attribution = attribution::Simulation::Of(e).recorder();
    analytics.ClearEvents();
    size_t reportsBefore = attribution.impressions().size();

    if (c.format == Format::Interstitial)
        manager->ShowAdmobInterstitial();
    else
        ASSERT_TRUE(manager->ShowRewardedAD([] {}));
    RunRealSeconds(1.0);

    const char* platform = c.onMax ? "AppLovin" : "Admob";
    std::vector<fa::LoggedEvent> events;
    for (const fa::LoggedEvent& ev : analytics.events("ad_impression"))
        if (TextOf(ev, "ad_platform") == platform) events.push_back(ev);
    ASSERT_EQ(events.size(), 1u) << c.name;
    // AdMob's value goes through single precision on its way, as the report computes it.
    double expected = c.onMax ? c.revenue : static_cast<double>(static_cast<float>(c.revenue * 1e6) / 1e6f);
    EXPECT_NEAR(ValueOf(events[0], "value"), expected, 1e-9) << c.name;
    EXPECT_EQ(TextOf(events[0], "currency"), "USD");

    std::vector<attribution::AdImpression> reports = attribution.impressions();
    ASSERT_EQ(reports.size(), reportsBefore + 1) << c.name;
    EXPECT_NEAR(reports.back().ecpm, c.revenue * 1000.0, 1e-6) << c.name;
    EXPECT_EQ(reports.back().currency, "USD");
    EXPECT_EQ(reports.back().mediationPlatform, c.onMax ? "AppLovin" : "none");
}

INSTANTIATE_TEST_SUITE_P(Sdks, PaidValueTest,
                         ::testing::Values(PaidCase{"MaxInterstitial", true, Format::Interstitial, 0.0125},
                                           PaidCase{"AdmobInterstitial", false, Format::Interstitial, 0.0085},
                                           PaidCase{"MaxRewarded", true, Format::Rewarded, 0.02},
                                           PaidCase{"AdmobRewarded", false, Format::Rewarded, 0.015}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace adstest
