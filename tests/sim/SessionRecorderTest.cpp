// The session recorder against the real package in the ads lab (and level 1): each warning rule
// fires on the fault it names and stays quiet on the ordinary path.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/AutoplayBot.h"
#include "content/AdsLabScene.h"
#include "content/SceneCatalog.h"
#include "engine/core/Engine.h"
#include "engine/present/Button.h"
#include "monetization/AdSdkHost.h"
#include "monetization/AdsManager.h"
#include "monetization/PackageState.h"
#include "play/GameManager.h"
#include "sim/SessionRecorder.h"
#include "sim/SessionReport.h"

namespace {

void ResetPackage() {
    coinlume::ResetPackageState();
}

// An engine with the ads lab loaded and a recorder watching it. Members are destroyed in reverse
// order, so the recorder goes first, then the engine, and the last reset finds neither alive.
struct Lab {
    struct Reset {
        Reset() { ResetPackage(); }
        ~Reset() { ResetPackage(); }
    } reset;
    engine::Engine e;
    // Held as an optional because it is built only after the scene has been loaded.
    std::optional<app::SessionRecorder> rec;

    explicit Lab(std::optional<sdk::AdsProfile> profile = std::nullopt) {
        // The profile has to be in place before the scene loads, since the package starts in the
        // run below and makes its first ad requests then.
        if (profile) coinlume::AdSdkHost::Configure(e, *profile);
        content::RegisterScenes(e);
        e.LoadSceneImmediate(content::kAdsLabScene);
        rec.emplace(e);
        Run(20.0);  // the package starts and loads
    }
    void Run(double seconds) {
        const double end = e.realtimeSinceStartup() + seconds;
        while (e.realtimeSinceStartup() < end) {
            e.Tick();
            rec->AfterFrame();
        }
    }
    // The label completes the object's name, as in "Button App Open". A failed assertion leaves
    // only this method, and the calling test goes on.
    void Press(const std::string& label) {
        engine::GameObject* o = e.Find("Button " + label);
        ASSERT_NE(o, nullptr) << label;
        o->GetComponent<engine::Button>()->Press();
    }
    int Warnings(std::string_view rule) {
        const auto& w = rec->log().warnings;
        return static_cast<int>(
            std::count_if(w.begin(), w.end(), [&](const auto& x) { return x.rule == rule; }));
    }
    // Counts from the start of the recording, so figures within one test add up.
    int Events(std::string_view kind) {
        const auto& v = rec->log().events;
        return static_cast<int>(
            std::count_if(v.begin(), v.end(), [&](const auto& x) { return x.kind == kind; }));
    }
};

// Both networks are set to no fill, because one could otherwise serve the ad the other lacks.
// Other formats keep their default rates.
sdk::AdsProfile WithoutFill(sdk::AdFormat format) {
    sdk::AdsProfile p = sdk::DefaultAdsProfile();
    p.gma.format(format).fillRate = 0.0;
    p.max.format(format).fillRate = 0.0;
    return p;
}

TEST(SessionRecorderTest, AnInterstitialSoonAfterAnAppOpenAdIsWarnedOfAndALaterOneIsNot) {
    Lab lab;
    lab.Press("App Open");
    // Seven seconds let the ad open and close, as the two closes below confirm, yet leave the
    // interstitial near enough to be warned of.
    lab.Run(7.0);
    lab.Press("Interstitial");
    lab.Run(7.0);
    EXPECT_EQ(lab.Events("show"), 2);
    EXPECT_EQ(lab.Events("close"), 2);
    EXPECT_EQ(lab.Warnings("interstitial_after_app_open"), 1);
    lab.Press("App Open");
    lab.Run(30.0);
    lab.Press("Interstitial");
    lab.Run(7.0);
    EXPECT_EQ(lab.Events("show"), 4);
    // The count includes the first pair, so a total still at 1 means that the pair 30 s apart
    // added nothing.
    EXPECT_EQ(lab.Warnings("interstitial_after_app_open"), 1);
}

TEST(SessionRecorderTest, ARewardIsSeenPaidOnceAndASecondPayoutIsWarnedOf) {
    Lab lab;
    lab.Press("Rewarded");
    lab.Run(0.1);
    // The short run before this lets the recorder put its probe around the callback. A copy stays
    // callable after the ad has ended, whatever the package does with its own.
    std::function<void()> reward = coinlume::AdsManager::instance->OnRewardComplete;  // the recorder's probe
    ASSERT_TRUE(reward);
    lab.Run(8.0);
    EXPECT_EQ(lab.Events("reward_offered"), 1);
    EXPECT_EQ(lab.Events("reward_paid"), 1);
    EXPECT_TRUE(lab.rec->log().warnings.empty());
    // The reward was already paid once during the 8 s, so this call is the second payout for the
    // same request.
    reward();  // a package that pays the same reward again
    lab.Run(0.1);
    EXPECT_EQ(lab.Warnings("reward_paid_twice"), 1);
}

TEST(SessionRecorderTest, AWatchedRewardedAdThatPaysNothingIsWarnedOf) {
    Lab lab;
    lab.Press("Rewarded");
    lab.Run(0.1);
    // Cleared only after the recorder has seen the offer, so the video still plays out and the
    // missing payment is the one thing wrong.
    coinlume::AdsManager::instance->OnRewardComplete = nullptr;  // a package that loses the reward
    lab.Run(12.0);
    EXPECT_EQ(lab.Events("reward_paid"), 0);
    EXPECT_EQ(lab.Warnings("reward_not_paid"), 1);
}

TEST(SessionRecorderTest, ARewardedVideoAskedForWithNothingLoadedIsWarnedOfAndRefused) {
    Lab lab(WithoutFill(sdk::AdFormat::Rewarded));
    lab.Press("Rewarded");
    lab.Run(1.0);
    EXPECT_EQ(lab.Warnings("rewarded_nothing_loaded"), 1);
    EXPECT_EQ(lab.Events("reward_refused"), 1);
    EXPECT_EQ(lab.Events("show"), 0);
}

// AdMob's full-screen loads that fail leave no ad object behind; the report counts them all the same,
// beside MAX's.
TEST(SessionRecorderTest, FailedFullScreenLoadsOfBothNetworksAreCounted) {
    Lab lab(WithoutFill(sdk::AdFormat::Interstitial));
    lab.Press("Interstitial");
    lab.Run(3.0);
    lab.rec->Finish();
    app::SessionFigures f = app::Figures(lab.rec->log());
    for (const char* sdkName : {"AdMob", "MAX"}) {
        const auto& loads = f.loads[{sdkName, "Interstitial"}];
        // This must come with the checks below: if nothing had been recorded, fills and failures
        // would both be 0 and would pass.
        EXPECT_GT(loads.requests, 0) << sdkName;
        EXPECT_EQ(loads.fills, 0) << sdkName;
        EXPECT_EQ(loads.failures, loads.requests) << sdkName;
    }
    bool detail = false;
    for (const app::SessionEvent& ev : lab.rec->log().events)
        detail = detail || (ev.kind == "load_failed" && ev.sdk == "AdMob" && ev.detail == "No fill.");
    EXPECT_TRUE(detail);
}

TEST(SessionRecorderTest, ABannerAskedForAndNeverFilledIsWarnedOfOnce) {
    // The filled round uses the default profile and shows that the rule stays quiet when a banner
    // does arrive.
    for (bool filled : {true, false}) {
        Lab lab(filled ? std::optional<sdk::AdsProfile>() : WithoutFill(sdk::AdFormat::Banner));
        lab.Press("Banner Show");
        lab.Run(25.0);
        EXPECT_EQ(lab.Warnings("banner_hidden"), filled ? 0 : 1) << filled;
    }
}

// An interstitial over a race suspends it: no race time passes under it and nothing is warned of.
// An ad drawn over a running game (the suspension switched off) lets the race run on: warned of.
TEST(SessionRecorderTest, RaceTimePassingUnderAFullScreenAdIsWarnedOf) {
    for (bool suspends : {true, false}) {
        SCOPED_TRACE(suspends);
        Lab lab;
        // Set on both SDKs, since the show call below may put up either network's ad.
        coinlume::AdSdkHost::Of(lab.e).max().SetFullScreenSuspendsGame(suspends);
        coinlume::AdSdkHost::Of(lab.e).gma().SetFullScreenSuspendsGame(suspends);
        lab.e.LoadScene(2);  // level 1; the package stays
        lab.Run(1.5);
        ASSERT_NE(play::GameManager::Instance, nullptr);
        app::AutoplayBot bot(lab.e, 1);
        // The instance is looked up anew each time because it may be null. The limit of 80 s of
        // engine time keeps a race that never starts from hanging the test.
        while (!(play::GameManager::Instance && play::GameManager::Instance->gameStarted) &&
               lab.e.time() < 80.0) {
            bot.BeforeFrame();
            // A sixtieth of a second is about one frame, so the bot gets to act before nearly
            // every tick.
            lab.Run(1.0 / 60.0);
        }
        lab.Run(3.0);
        // Without a running race the suspending round would find no warning for the wrong reason
        // and still pass.
        ASSERT_TRUE(lab.rec->raceRunning());
        coinlume::AdsManager::instance->ShowAdmobInterstitial();
        lab.Run(1.0);
        EXPECT_EQ(lab.Warnings("fullscreen_during_race"), suspends ? 0 : 1);
    }
}

}  // namespace
