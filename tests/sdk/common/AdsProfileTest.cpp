/*
 * Checks how JSON text becomes an AdsProfile and how a simulated network turns a profile into a
 * run of load results. Parsing lays the given fields over built-in defaults, which is why expected
 * values are often read from DefaultGmaProfile and DefaultMaxProfile. Problems show up only in the
 * log, so a LogCapture has to exist before the parse it watches: bad fields are named there and
 * the rest still applies, while unreadable text gives one error.
 */
#include "sdk/common/AdsProfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/core/Log.h"
#include "sdk/common/SimulatedAdNetwork.h"

namespace {

using sdk::AdFormat;

TEST(AdsProfile, ReadsEveryNetworkAndConsentField) {
    const char* json = R"({
      "gma": { "seed": 42, "networks": ["AdMob"], "loadLatencySeconds": 0.25, "refreshIntervalSeconds": 30,
               "currencyCode": "EUR", "collapsibleAnsweredPlain": true,
               "formats": { "banner": { "fillRate": 0.5, "revenue": 0.001 },
                            "rewarded": { "fillRate": 0, "loadErrors": 2, "noFillStreak": 3, "displayFailures": 1 } } },
      "max": { "initNeverCompletes": true, "isTablet": true, "showDurationSeconds": 15,
               "formats": { "appOpen": { "revenue": 0.02 }, "interstitial": { "neverReportsBack": 2 } } },
      "consent": { "inEea": true, "userAccepts": false, "userAnswerDelaySeconds": -1, "formErrorMessage": "boom" }
    })";
    engine::LogCapture capture;
    sdk::AdsProfile p = sdk::ParseAdsProfile(json, "test");
    // Unknown keys and bad values are logged, so a silent log shows that every key in the text
    // above was recognised.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning) + capture.Count(engine::LogLevel::Error), 0u);

    EXPECT_EQ(p.gma.seed, 42u);
    EXPECT_DOUBLE_EQ(p.gma.loadLatencySeconds, 0.25);
    EXPECT_DOUBLE_EQ(p.gma.refreshIntervalSeconds, 30);
    EXPECT_EQ(p.gma.currencyCode, "EUR");
    EXPECT_TRUE(p.gma.collapsibleAnsweredPlain);
    EXPECT_DOUBLE_EQ(p.gma.format(AdFormat::Banner).fillRate, 0.5);
    EXPECT_DOUBLE_EQ(p.gma.format(AdFormat::Banner).revenue, 0.001);
    EXPECT_EQ(p.gma.format(AdFormat::Rewarded).loadErrors, 2);
    EXPECT_EQ(p.gma.format(AdFormat::Rewarded).noFillStreak, 3);
    EXPECT_EQ(p.gma.format(AdFormat::Rewarded).displayFailures, 1);
    // Untouched fields keep the stand-in's defaults.
    EXPECT_DOUBLE_EQ(p.gma.format(AdFormat::Interstitial).revenue,
                     sdk::DefaultGmaProfile().format(AdFormat::Interstitial).revenue);

    EXPECT_TRUE(p.max.initNeverCompletes);
    EXPECT_TRUE(p.max.isTablet);
    EXPECT_DOUBLE_EQ(p.max.showDurationSeconds, 15);
    EXPECT_DOUBLE_EQ(p.max.format(AdFormat::AppOpen).revenue, 0.02);
    EXPECT_EQ(p.max.format(AdFormat::Interstitial).neverReportsBack, 2);
    // The text gives "max" no network list, so the default list must survive the other changes to
    // that section.
    EXPECT_EQ(p.max.networks, sdk::DefaultMaxProfile().networks);

    EXPECT_TRUE(p.consent.inEea);
    EXPECT_FALSE(p.consent.userAccepts);
    // A negative delay is a legal value here and is kept without a warning, unlike the negative
    // latency in the bad-field test below.
    EXPECT_DOUBLE_EQ(p.consent.userAnswerDelaySeconds, -1);
    EXPECT_EQ(p.consent.formErrorMessage, "boom");
}

TEST(AdsProfile, BrokenJsonWritesOneErrorAndKeepsTheDefaults) {
    // The three texts fail differently: the first is cut off, the second is valid JSON but an
    // array instead of an object, and the third is empty.
    for (const char* text : {"{ \"gma\": { \"loadLatencySeconds\": 3, ", "[1, 2]", ""}) {
        SCOPED_TRACE(text);
        engine::LogCapture capture;
        sdk::AdsProfile p = sdk::ParseAdsProfile(text, "broken.json");
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
        EXPECT_TRUE(capture.Contains("broken.json"));
        // The first text holds a complete loadLatencySeconds of 3 before it breaks off. That value
        // must not leak into the result: a broken text applies nothing.
        EXPECT_DOUBLE_EQ(p.gma.loadLatencySeconds, sdk::DefaultGmaProfile().loadLatencySeconds);
        EXPECT_EQ(p.max.networks, sdk::DefaultMaxProfile().networks);
    }
}

TEST(AdsProfile, BadFieldsAreNamedAndKeepTheirDefaultsWhileGoodOnesApply) {
    const char* json = R"({
      "gma": { "loadLatencySeconds": "fast", "initLatencySeconds": -2, "refreshIntervalSeconds": 45,
               "formats": { "banner": { "fillRate": 1.7, "loadErrors": -1 }, "video": {} } },
      "maxx": {}
    })";
    engine::LogCapture capture;
    sdk::AdsProfile p = sdk::ParseAdsProfile(json, "test");
    const sdk::AdNetworkProfile d = sdk::DefaultGmaProfile();
    EXPECT_DOUBLE_EQ(p.gma.loadLatencySeconds, d.loadLatencySeconds);
    EXPECT_TRUE(capture.Contains("\"loadLatencySeconds\" must be a number"));
    EXPECT_DOUBLE_EQ(p.gma.initLatencySeconds, sdk::AdNetworkProfile{}.initLatencySeconds);
    EXPECT_TRUE(capture.Contains("initLatencySeconds = -2"));
    EXPECT_DOUBLE_EQ(p.gma.refreshIntervalSeconds, 45);
    // A number out of range is pulled to the nearest limit here, 1.7 to 1.0, and the -1 for
    // loadErrors becomes 0. A value of the wrong type keeps the default instead.
    EXPECT_DOUBLE_EQ(p.gma.format(AdFormat::Banner).fillRate, 1.0);
    EXPECT_TRUE(capture.Contains("fillRate = 1.7"));
    EXPECT_EQ(p.gma.format(AdFormat::Banner).loadErrors, 0);
    EXPECT_TRUE(capture.Contains("unknown key \"video\""));
    EXPECT_TRUE(capture.Contains("unknown key \"maxx\""));
    // Bad fields and unknown keys never count as errors, since the profile stays usable.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0u);
}

TEST(AdsProfile, LoadsAFileAndReportsAMissingOne) {
    std::string path = ::testing::TempDir() + "ads_profile_test.json";
    {
        // The inner scope closes the stream, so the text is on disk before the file is loaded.
        std::ofstream out(path);
        out << R"({ "max": { "refreshIntervalSeconds": 20 } })";
    }
    EXPECT_DOUBLE_EQ(sdk::LoadAdsProfile(path).max.refreshIntervalSeconds, 20);
    // Deleting the file turns the same path into the missing case.
    std::remove(path.c_str());

    engine::LogCapture capture;
    sdk::AdsProfile p = sdk::LoadAdsProfile(path);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
    EXPECT_DOUBLE_EQ(p.max.refreshIntervalSeconds, sdk::DefaultMaxProfile().refreshIntervalSeconds);
}

TEST(SimulatedAdNetwork, FaultsComeFirstThenTheFillRateAndTheSameSeedRepeats) {
    sdk::AdNetworkProfile profile;
    profile.seed = 7;
    profile.networks = {"A", "B", "C"};
    profile.format(AdFormat::Interstitial).fillRate = 0.5;
    profile.format(AdFormat::Interstitial).loadErrors = 1;
    profile.format(AdFormat::Interstitial).noFillStreak = 2;
    // Each run builds a new network from the same profile, so the random sequence and the fault
    // counters start afresh. Reusing one network would continue its sequence and break the
    // comparison.
    auto run = [&] {
        sdk::SimulatedAdNetwork net("test", "X", 1, profile);
        std::string seq;
        for (int i = 0; i < 40; ++i) {
            sdk::LoadOutcome o = net.NextLoad(AdFormat::Interstitial);
            // Each load adds one character: E for an error, N for no fill, otherwise the first
            // letter of the network that filled. The network names must therefore not start with E
            // or N.
            seq += o.result == sdk::LoadResult::Error    ? 'E'
                   : o.result == sdk::LoadResult::NoFill ? 'N'
                                                         : o.network[0];
        }
        return seq;
    };
    std::string first = run();
    // One load error and then a streak of two no-fills use up the configured faults before the
    // fill rate has any say.
    EXPECT_EQ(first.substr(0, 3), "ENN");
    EXPECT_EQ(first, run());
    // Roughly half of the rest fill, spread over the networks.
    auto fills = std::count_if(first.begin() + 3, first.end(), [](char c) { return c >= 'A' && c <= 'C'; });
    // The 37 loads after the faults fill about 18 times at a rate of 0.5. The bounds accept 9 to
    // 29, wide enough for chance but not for a rate that is ignored.
    EXPECT_GT(fills, 8);
    EXPECT_LT(fills, 30);
    // A and C are the two ends of the list, so a draw that never reaches the first or last network
    // fails here.
    EXPECT_NE(first.find('A'), std::string::npos);
    EXPECT_NE(first.find('C'), std::string::npos);
}

}  // namespace
