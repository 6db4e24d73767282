// The session check over hand-made logs (each rule on the fault it names and quiet on its neighbour),
// and on a log the recorder kept of a MAX and an AdMob ad put on screen together.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "content/AdsLabScene.h"
#include "content/SceneCatalog.h"
#include "engine/core/Engine.h"
#include "monetization/AdNetworkAdmob.h"
#include "monetization/AdsManager.h"
#include "monetization/PackageState.h"
#include "sim/SessionCheck.h"
#include "sim/SessionRecorder.h"

namespace {

using app::SessionEvent;
using app::SessionLog;
using app::SessionSpan;

// Fields not named keep their defaults. The serial ties the events of one rewarded request
// together, and interstitials leave it at 0.
SessionEvent Show(double t, const char* format, int serial = 0) {
    return {.t = t, .kind = "show", .format = format, .serial = serial};
}
SessionEvent Kind(double t, const char* kind, int serial, const char* format = "Rewarded") {
    return {.t = t, .kind = kind, .format = format, .serial = serial};
}

// Each case pairs a log with the one figure it is about, so a single loop can test every rule.
struct Case {
    const char* name;
    SessionLog log;
    std::function<int(const app::SessionCheck&)> count;
    int expected;
};

std::vector<Case> Cases() {
    auto overlaps = [](const app::SessionCheck& c) { return c.fullScreenOverlaps; };
    auto refused = [](const app::SessionCheck& c) { return c.showsRefusedAsOverlap; };
    auto inGate = [](const app::SessionCheck& c) { return c.interstitialsInGate; };
    auto twice = [](const app::SessionCheck& c) { return c.rewardsPaidTwice; };
    auto without = [](const app::SessionCheck& c) { return c.rewardsWithoutRequest; };
    auto off = [](const app::SessionCheck& c) { return c.adsWhileSwitchedOff; };
    std::vector<Case> cases;
    // The two spans share the time from 78.9 to 80.1, which counts as one overlap however long it
    // lasts.
    cases.push_back({"MaxAndAdmobTogether",
                     {.spans = {{"fullscreen_max", "Interstitial", 75.1, 80.1},
                                {"fullscreen_admob", "Interstitial", 78.9, 83.9}}},
                     overlaps,
                     1});
    // One span ends and the other begins at 80.1. Spans that only touch must not count, or every
    // ad that directly follows another would be a fault.
    cases.push_back({"OneAfterTheOther",  // the second starts the frame the first went
                     {.spans = {{"fullscreen_max", "Interstitial", 75.1, 80.1},
                                {"fullscreen_admob", "App Open", 80.1, 85.1}}},
                     overlaps,
                     0});
    // The refused ad has no span, since it never came on screen. This event is the sole trace of
    // it.
    cases.push_back({"RefusedBySdk",
                     {.events = {{.t = 3,
                                  .kind = "display_failed",
                                  .format = "Interstitial",
                                  .detail = "max-inter: Another full-screen ad is already showing"}}},
                     refused,
                     1});
    // The show at 12 lies strictly inside the gate from 10 to 14, so an earlier ad closed it.
    cases.push_back({"InterstitialInsideAnEarlierGate",
                     {.events = {Show(12, "Interstitial")},
                      .spans = {{"gate_interstitial", "closed until game time 14.00", 10, 14}}},
                     inGate,
                     1});
    // The show and the start of the gate are both at 10. An interstitial closes the gate by being
    // shown, so a show at the very start of the span must stay uncounted.
    cases.push_back({"InterstitialThatClosesTheGateItself",
                     {.events = {Show(10, "Interstitial")},
                      .spans = {{"gate_interstitial", "closed until game time 13.00", 10, 13}}},
                     inGate,
                     0});
    // All four events carry serial 1. The payment at 6 is due and the one at 7 is the extra, so
    // the count is 1 and not 2.
    cases.push_back({"RewardPaidTwice",
                     {.events = {Kind(1, "reward_offered", 1), Show(1, "Rewarded", 1),
                                 Kind(6, "reward_paid", 1), Kind(7, "reward_paid", 1)}},
                     twice,
                     1});
    // The offer alone does not cover the payment: no show with serial 1 stands between them.
    cases.push_back({"RewardWithoutItsVideo",
                     {.events = {Kind(1, "reward_offered", 1), Kind(6, "reward_paid", 1)}},
                     without,
                     1});
    // The one difference from the case above is the failed display under the same serial, and it
    // is enough for the payment to be accepted.
    cases.push_back({"RewardAfterADisplayFailure",
                     {.events = {Kind(1, "reward_offered", 1), Kind(1, "display_failed", 1),
                                 Kind(1.1, "reward_paid", 1)}},
                     without,
                     0});
    // The interstitial at 50 and the banner from 90 to 95 fall in the switched-off time from 40 to
    // 100. The rewarded show at 60 is exempt, which makes 2 and not 3.
    cases.push_back({"InterstitialAndBannerWithTheSwitchOff",
                     {.events = {Show(50, "Interstitial"), Show(60, "Rewarded", 1)},
                      .spans = {{"ads_off", "ShowAllAds off", 40, 100}, {"banner", "AdMob", 90, 95}}},
                     off,
                     2});
    // The banner ends at 40, just as the switch goes off, so the two spans touch without sharing
    // any time.
    cases.push_back({"BannerGoneTheFrameTheSwitchWentOff",
                     {.spans = {{"ads_off", "ShowAllAds off", 40, 100}, {"banner", "AdMob", 10, 40}}},
                     off,
                     0});
    return cases;
}

TEST(SessionCheckTest, EachRuleCountsItsFaultAndNothingElse) {
    for (const Case& c : Cases()) {
        app::SessionCheck check = app::CheckSession(c.log);
        EXPECT_EQ(c.count(check), c.expected) << c.name;
        // The verdict is tested beside the figure: any counted fault must fail the whole check,
        // and a neighbour expected at 0 must not trip another rule either.
        EXPECT_EQ(check.passed(), c.expected == 0) << c.name << ": " << check.Line();
    }
}

TEST(SessionCheckTest, TheLineSaysPassedOrFailedWithEveryFigure) {
    EXPECT_EQ(app::CheckSession({}).Line(),
              "check: passed (full-screen overlaps 0, shows refused by an SDK for an ad on screen 0, "
              "interstitials in a closed gate 0, rewards paid twice 0, rewards paid without their request 0, "
              "ads other than rewarded with ShowAllAds off 0)");
    SessionLog two{.spans = {{"fullscreen_max", "a", 0, 5}, {"fullscreen_admob", "b", 1, 2}}};
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the line open.
    EXPECT_EQ(app::CheckSession(two).Line().rfind("check: FAILED (full-screen overlaps 1,", 0), 0u);
}

// A package that let both SDKs show at once: the recorder keeps each SDK's ad in its own lane and
// the check finds them together.
TEST(SessionCheckTest, TheRecorderKeepsALanePerNetworkAndTheCheckSeesAnOverlap) {
    // The package's state is global and outlives an engine. It is reset before the engine is built
    // and again after the inner block has destroyed the recorder and then the engine.
    coinlume::ResetPackageState();
    {
        engine::Engine e;
        content::RegisterScenes(e);
        e.LoadSceneImmediate(content::kAdsLabScene);
        std::optional<app::SessionRecorder> rec(std::in_place, e);
        // The recorder must look after every tick, or it could miss a change between two frames.
        // Time is the engine's own, and the loop stops at the first frame at or past the end.
        auto run = [&](double seconds) {
            const double end = e.realtimeSinceStartup() + seconds;
            while (e.realtimeSinceStartup() < end) {
                e.Tick();
                rec->AfterFrame();
            }
        };
        run(20.0);  // both networks are up and have their ads
        coinlume::AdsManager* manager = coinlume::AdsManager::instance;
        ASSERT_NE(manager, nullptr);
        // The MAX interstitial through the package, the AdMob one behind its back.
        manager->ShowAdmobInterstitial();
        // After one second the first ad is still up, which the overlap depends on.
        run(1.0);
        ASSERT_TRUE(manager->Admob->HasInterstitial(false));
        manager->Admob->ShowInterstitial();
        run(8.0);
        rec->Finish();
        int maxSpans = 0, admobSpans = 0;
        for (const SessionSpan& s : rec->log().spans) {
            // Each comparison adds 1 when the lane matches and 0 otherwise.
            maxSpans += s.lane == "fullscreen_max";
            admobSpans += s.lane == "fullscreen_admob";
        }
        EXPECT_EQ(maxSpans, 1);
        EXPECT_EQ(admobSpans, 1);
        EXPECT_EQ(app::CheckSession(rec->log()).fullScreenOverlaps, 1);
    }
    coinlume::ResetPackageState();
}

}  // namespace
