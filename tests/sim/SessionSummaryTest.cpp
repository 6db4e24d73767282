// The summary's rates and counts from a small hand-made log: fill and show rates by SDK, format and
// credited network, rewarded taps that found nothing, and what is not a full-screen ad.
#include "sim/SessionSummary.h"

#include <gtest/gtest.h>

namespace {

TEST(SessionSummaryTest, RatesByFormatAndNetworkAndDeadRewardedTaps) {
    app::SessionLog log;
    log.duration = 120;
    auto add = [&](const char* kind, const char* format, const char* sdk, const char* network,
                   const char* detail = "") {
        log.events.push_back(
            {.kind = kind, .format = format, .sdk = sdk, .network = network, .detail = detail});
    };
    for (int i = 0; i < 4; ++i) add("request", "Interstitial", "MAX", "");
    add("fill", "Interstitial", "MAX", "AppLovin");
    add("fill", "Interstitial", "MAX", "Mintegral");
    add("fill", "Interstitial", "MAX", "AppLovin");
    add("load_failed", "Interstitial", "MAX", "");
    add("show", "Interstitial", "MAX", "AppLovin");
    add("show", "Interstitial", "MAX", "AppLovin");
    add("request", "Banner", "AdMob", "");
    add("fill", "Banner", "AdMob", "AdMob");
    add("show", "Banner", "AdMob", "AdMob");  // a banner on screen is no full-screen ad
    add("toast", "", "", "", "Video Ad not Available!");
    add("toast", "", "", "", "Video Ad not Available!");
    add("toast", "", "", "", "Sorry, No Internet Connection!");
    add("toast", "", "", "", "Saved!");
    nlohmann::json f = sim::SummaryFigures(log);
    const nlohmann::json& inter = f["fill_and_show"]["MAX"]["Interstitial"];
    EXPECT_EQ(inter["requests"], 4);
    EXPECT_EQ(inter["fills"], 3);
    EXPECT_EQ(inter["failures"], 1);
    EXPECT_DOUBLE_EQ(inter["fill_rate"].get<double>(), 0.75);
    EXPECT_DOUBLE_EQ(inter["show_rate"].get<double>(), 2.0 / 3.0);
    EXPECT_EQ(inter["networks"]["AppLovin"], (nlohmann::json{{"fills", 2}, {"shows", 2}}));
    EXPECT_EQ(inter["networks"]["Mintegral"], (nlohmann::json{{"fills", 1}, {"shows", 0}}));
    EXPECT_FALSE(f["fill_and_show"]["AdMob"]["Banner"].contains("show_rate"));
    EXPECT_EQ(f["fullscreen_ads"], 2);
    EXPECT_DOUBLE_EQ(f["fullscreen_per_minute"].get<double>(), 1.0);
    EXPECT_EQ(f["rewarded_asked_nothing_loaded"], 2);
    EXPECT_EQ(f["rewarded_asked_offline"], 1);
}

}  // namespace
