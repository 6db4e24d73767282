// Ad economics of the simulated networks: the credited network's eCPM, falling with each earlier
// fill of the format in the session, and a floor under which a bid is no fill.
#include <gtest/gtest.h>

#include <cmath>

#include "sdk/common/AdsProfile.h"
#include "sdk/common/SimulatedAdNetwork.h"

namespace {

using sdk::AdFormat;

TEST(AdEconomicsTest, PricesFallWithEachFillAndStopAtTheFloor) {
    sdk::AdNetworkProfile p;
    p.networks = {"Cheap", "Dear"};
    sdk::FormatProfile& inter = p.format(AdFormat::Interstitial);
    inter.revenue = 0.005;  // a network not in the table: 5 per 1,000
    inter.ecpmByNetwork = {{"Dear", 20.0}};
    inter.frequencyDecay = 0.5;
    inter.floorEcpm = 2.0;
    sdk::SimulatedAdNetwork network("MAX", "Cheap", 7, p);
    // Each fill halves the next price of its format; a price under 2 per 1,000 is no fill, and a
    // refused bid does not lower later ones.
    int fills = 0;
    for (int i = 0; i < 40; ++i) {
        sdk::LoadOutcome out = network.NextLoad(AdFormat::Interstitial);
        if (out.result != sdk::LoadResult::Filled) continue;
        double base = out.network == "Dear" ? 20.0 : 5.0;
        EXPECT_DOUBLE_EQ(out.revenue, base * std::pow(0.5, fills) / 1000.0) << i;
        EXPECT_GE(out.revenue * 1000.0, 2.0);
        ++fills;
    }
    EXPECT_GE(fills, 2);
    EXPECT_LE(fills, 4);  // 20, 10, 5, 2.5: nothing past the fourth fill clears the floor
    // Another format has its own count and the defaults (no decay, no floor).
    sdk::LoadOutcome banner = network.NextLoad(AdFormat::Banner);
    EXPECT_EQ(banner.result, sdk::LoadResult::Filled);
    EXPECT_DOUBLE_EQ(banner.revenue, 0.0);
}

TEST(AdEconomicsTest, TheProfileReadsTheTablesAndKeepsSaneValues) {
    sdk::AdsProfile profile = sdk::ParseAdsProfile(R"({"max": {"formats": {
        "interstitial": {"ecpm": {"AppLovin": 12.5}, "frequencyDecay": 0.9, "floorEcpm": 3},
        "rewarded": {"ecpm": {"AppLovin": -1}, "frequencyDecay": 1.5, "floorEcpm": -2}}}})");
    sdk::SimulatedAdNetwork max("MAX", "AppLovin", 1, profile.max);
    const sdk::FormatProfile& inter = max.profile().format(AdFormat::Interstitial);
    ASSERT_EQ(inter.ecpmByNetwork.size(), 1u);
    EXPECT_EQ(inter.ecpmByNetwork[0].first, "AppLovin");
    EXPECT_DOUBLE_EQ(inter.ecpmByNetwork[0].second, 12.5);
    EXPECT_DOUBLE_EQ(inter.frequencyDecay, 0.9);
    EXPECT_DOUBLE_EQ(inter.floorEcpm, 3.0);
    // A negative eCPM leaves the table out; a decay above 1 and a negative floor go back to neutral.
    const sdk::FormatProfile& rewarded = max.profile().format(AdFormat::Rewarded);
    EXPECT_TRUE(rewarded.ecpmByNetwork.empty());
    EXPECT_DOUBLE_EQ(rewarded.frequencyDecay, 1.0);
    EXPECT_DOUBLE_EQ(rewarded.floorEcpm, 0.0);
}

}  // namespace
