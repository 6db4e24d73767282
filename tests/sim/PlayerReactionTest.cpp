// The player's reactions: quits after ads grow with the ads of the last minutes, returns fall with
// the ads of the day; the same seed and session end alike.
#include <gtest/gtest.h>

#include <cmath>

#include "sim/AdReactions.h"
#include "sim/PairedStats.h"
#include "sim/ReactionModel.h"

namespace {

std::vector<app::SessionEvent> Closes(const std::vector<double>& times) {
    std::vector<app::SessionEvent> events;
    for (double t : times) events.push_back({.t = t, .kind = "close", .format = "Interstitial"});
    return events;
}

TEST(PlayerReactionTest, ChancesFollowTheAdsSeen) {
    sim::ReactionModel m;
    EXPECT_DOUBLE_EQ(m.QuitChanceAfterAd(0), 0.02);
    EXPECT_DOUBLE_EQ(m.QuitChanceAfterAd(3), 0.05);
    EXPECT_DOUBLE_EQ(m.QuitChanceAfterAd(1000), m.quitAfterAdMax);
    EXPECT_DOUBLE_EQ(m.ReturnChance(1, 0), 0.40);
    EXPECT_NEAR(m.ReturnChance(2, 0), 0.52, 1e-12);
    EXPECT_LT(m.ReturnChance(1, 30), m.ReturnChance(1, 10));
    EXPECT_DOUBLE_EQ(m.ReturnChance(100, 0), m.returnMax);
    EXPECT_EQ(m.Named().size(), 9u);
}

TEST(PlayerReactionTest, AdsInTheWindowMakeTheQuitMoreLikely) {
    sim::ReactionModel m;
    m.quitAfterAd = 0.0;
    m.quitPerRecentAd = 1.0;  // sure to leave once one other ad is in the window
    m.quitAfterAdMax = 1.0;
    m.closeEarlyPerMinute = 0.0;
    m.recentSeconds = 100.0;
    sim::AdReactions spaced(m, 1);
    EXPECT_TRUE(spaced.KeepPlaying(500, Closes({10, 200, 400})));  // never two in 100 s
    EXPECT_EQ(spaced.endReason(), "planned end");
    sim::AdReactions close(m, 1);
    EXPECT_FALSE(close.KeepPlaying(500, Closes({10, 200, 250})));
    EXPECT_EQ(close.endReason(), "quit after an ad");
    EXPECT_FALSE(close.KeepPlaying(501, {}));  // the decision stands
    // Banners and a rewarded close that is not full screen do not count; only closes of full-screen ads.
    sim::AdReactions banners(m, 1);
    std::vector<app::SessionEvent> events = Closes({10});
    events.push_back({.t = 20, .kind = "close", .format = "Banner"});
    events.push_back({.t = 30, .kind = "show", .format = "Interstitial"});
    EXPECT_TRUE(banners.KeepPlaying(40, events));
}

TEST(PlayerReactionTest, ClosingEarlyIsAChancePerMinuteFromItsSeed) {
    sim::ReactionModel m;
    m.closeEarlyPerMinute = 0.2;
    auto minuteOfLeaving = [&](std::uint64_t seed) {
        sim::AdReactions r(m, seed);
        for (int s = 1; s < 3600; ++s)
            if (!r.KeepPlaying(s, {})) return s;
        return -1;
    };
    EXPECT_EQ(minuteOfLeaving(5), minuteOfLeaving(5));
    int total = 0;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        int s = minuteOfLeaving(seed);
        ASSERT_GT(s, 0);
        EXPECT_EQ(s % 60, 0);  // decided on the minute
        total += s / 60;
    }
    EXPECT_NEAR(total / 200.0, 5.0, 1.0);  // geometric with p = 0.2: a mean of five minutes
}

TEST(PairedStatsTest, IntervalsAndPairedDeltas) {
    sim::Interval one = sim::MeanInterval({2.0});
    EXPECT_DOUBLE_EQ(one.low, 2.0);
    sim::Interval i = sim::MeanInterval({1, 2, 3, 4});
    EXPECT_DOUBLE_EQ(i.mean, 2.5);
    EXPECT_NEAR(i.high - i.mean, 3.182 * std::sqrt(5.0 / 3.0 / 4.0), 1e-9);
    // Pairing removes what the seeds share: b is a plus 1 with noise shared by seed.
    std::vector<double> a = {1, 5, 9, 2}, b = {2.1, 5.9, 10.1, 2.9};
    sim::Interval d = sim::PairedDelta(a, b);
    EXPECT_NEAR(d.mean, 1.0, 1e-12);
    sim::Interval unpaired = sim::MeanInterval(b);
    EXPECT_LT(d.high - d.low, 0.1 * (unpaired.high - unpaired.low));
    EXPECT_GT(d.low, 0.0);
    EXPECT_DOUBLE_EQ(sim::StudentT95(1000), 1.96);
}

}  // namespace
