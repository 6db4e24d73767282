#include "sdk/max/MaxSdk.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/SdkTestSupport.h"
#include "sdk/common/AdsProfile.h"

namespace {

using applovin::AdInfo;
using applovin::AdViewPosition;
using applovin::ErrorCode;
using applovin::ErrorInfo;
using sdk::AdFormat;
using sdktest::EventLog;
using sdktest::FramesFor;
using sdktest::RunUntil;

// Jitter is off, so answers fall exactly 1 s after their call and runs of whole seconds land on
// them. Tests that need faults change a copy of this and pass it to SetProfile.
sdk::AdNetworkProfile TestProfile() {
    sdk::AdNetworkProfile p = sdk::DefaultMaxProfile();
    p.initLatencySeconds = 1.0;
    p.loadLatencySeconds = 1.0;
    p.loadLatencyJitterSeconds = 0.0;
    p.showDurationSeconds = 5.0;
    p.refreshIntervalSeconds = 10.0;
    return p;
}

// Subscriptions are made in SetUp, before any test can call InitializeSdk, so no event is missed.
// They stay for the whole test; a test that repeats a scenario clears the log instead of
// subscribing again.
class MaxTest : public ::testing::Test {
protected:
    void SetUp() override {
        max = std::make_unique<applovin::MaxSdk>(e, TestProfile());
        auto& cb = max->Callbacks();
        cb.OnSdkInitializedEvent += [this](const applovin::SdkConfiguration& c) {
            EXPECT_TRUE(c.IsSuccessfullyInitialized);
            log.Add("initialized");
        };
        WatchView(cb.Banner, "banner");
        WatchView(cb.MRec, "mrec");
        WatchFullScreen(cb.Interstitial, "inter");
        WatchFullScreen(cb.Rewarded, "rewarded");
        WatchFullScreen(cb.AppOpen, "appopen");
        // Rewarded alone has this event, so it is attached here and not in the helper shared by
        // the three full-screen formats.
        cb.Rewarded.OnAdReceivedRewardEvent +=
            [this](const std::string&, const applovin::Reward& r, const AdInfo&) {
                EXPECT_GT(r.Amount, 0);
                log.Add("rewarded:reward");
            };
    }
    // The SDK goes first because its handlers write to log and last through this.
    void TearDown() override { max.reset(); }

    void WatchView(applovin::AdViewCallbacks& cb, const std::string& name) {
        // name is captured by copy: the parameter refers to a temporary string that is gone once
        // SetUp has moved on.
        cb.OnAdLoadedEvent += [this, name](const std::string&, const AdInfo& info) {
            last = info;
            log.Add(name + ":loaded");
        };
        cb.OnAdLoadFailedEvent += [this, name](const std::string&, const ErrorInfo& e) {
            log.Add(name + ":failed:" + std::to_string(static_cast<int>(e.Code)));
        };
        cb.OnAdRevenuePaidEvent +=
            [this, name](const std::string&, const AdInfo&) { log.Add(name + ":paid"); };
        cb.OnAdClickedEvent +=
            [this, name](const std::string&, const AdInfo&) { log.Add(name + ":clicked"); };
    }
    // Turns each event of a full-screen format into "<name>:<event>", with the error code added to
    // failures. The loaded and paid events also overwrite last, so a test has to read it before
    // the next event of either kind.
    void WatchFullScreen(applovin::FullScreenCallbacks& cb, const std::string& name) {
        cb.OnAdLoadedEvent += [this, name](const std::string&, const AdInfo& info) {
            last = info;
            log.Add(name + ":loaded");
        };
        cb.OnAdLoadFailedEvent += [this, name](const std::string&, const ErrorInfo& e) {
            log.Add(name + ":failed:" + std::to_string(static_cast<int>(e.Code)));
        };
        cb.OnAdDisplayedEvent +=
            [this, name](const std::string&, const AdInfo&) { log.Add(name + ":displayed"); };
        cb.OnAdDisplayFailedEvent += [this, name](const std::string&, const ErrorInfo& e, const AdInfo&) {
            log.Add(name + ":displayfailed:" + std::to_string(static_cast<int>(e.Code)));
        };
        cb.OnAdRevenuePaidEvent += [this, name](const std::string&, const AdInfo& info) {
            last = info;
            log.Add(name + ":paid");
        };
        cb.OnAdHiddenEvent += [this, name](const std::string&, const AdInfo&) { log.Add(name + ":hidden"); };
    }
    // Leaves the log empty, so tests compare from their first own event. The ASSERT ends just this
    // helper, not the calling test.
    void Initialize() {
        max->InitializeSdk({"banner-unit", "inter-unit"});
        ASSERT_TRUE(RunUntil(e, [&] { return log.Count("initialized") == 1; }));
        log.Clear();
    }
    // Runs the exact number of frames for the time given, so an answer due at its end is already
    // in the log.
    void Settle(double seconds) { e.RunFrames(FramesFor(e, seconds)); }

    // Declared before the log, which is built from it. The SDK comes after both.
    engine::Engine e;
    EventLog log{e};
    std::unique_ptr<applovin::MaxSdk> max;
    AdInfo last;  // written on the worker during a settle, read after it
};

// The load is issued before initialisation, so it fails with -5002 instead of waiting for the SDK.
// Its failure is logged ahead of the initialised event, and the same call works afterwards.
TEST_F(MaxTest, InitializesAfterItsLatencyAndLoadsFailBeforeThat) {
    max->LoadInterstitial("inter-unit");
    max->InitializeSdk();
    EXPECT_FALSE(max->IsInitialized());
    Settle(1.0);
    EXPECT_TRUE(max->IsInitialized());
    EXPECT_EQ(log.names(), (std::vector<std::string>{"inter:failed:-5002", "initialized"}));
    max->LoadInterstitial("inter-unit");
    Settle(1.0);
    EXPECT_TRUE(max->IsInterstitialReady("inter-unit"));

    sdk::AdNetworkProfile p = TestProfile();
    p.initNeverCompletes = true;
    // A separate SDK with its own callbacks on the same engine, so the fixture's log does not see
    // its events and a local counter is used.
    applovin::MaxSdk stuck(e, p);
    int raised = 0;
    stuck.Callbacks().OnSdkInitializedEvent += [&](const applovin::SdkConfiguration&) { ++raised; };
    stuck.InitializeSdk();
    Settle(60.0);
    EXPECT_FALSE(stuck.IsInitialized());
    EXPECT_EQ(raised, 0);
}

// Follows one interstitial through load, show and close, then tries to show the unit again when
// nothing is loaded.
TEST_F(MaxTest, InterstitialIsReadyOnceAndItsShowIsAFullScreenOverlayWithFocusLoss) {
    Initialize();
    auto& focus = sdktest::AddFocusRecorder(e);
    max->LoadInterstitial("inter-unit");
    max->LoadInterstitial("inter-unit");  // already loading: ignored
    Settle(1.0);
    ASSERT_TRUE(max->IsInterstitialReady("inter-unit"));
    EXPECT_EQ(log.names(), (std::vector<std::string>{"inter:loaded"}));
    EXPECT_EQ(last.AdUnitIdentifier, "inter-unit");
    EXPECT_EQ(last.AdFormat, "INTER");
    EXPECT_FALSE(last.NetworkName.empty());
    EXPECT_DOUBLE_EQ(last.Revenue, TestProfile().format(AdFormat::Interstitial).revenue);
    // The duplicate call is not counted as a request, which matches the single loaded event.
    EXPECT_EQ(max->stats().loadRequests[sdk::Index(AdFormat::Interstitial)], 1);

    max->ShowInterstitial("inter-unit", "level_end");
    // Readiness ends with the call, before the ad appears, so a second show cannot use the same
    // ad.
    EXPECT_FALSE(max->IsInterstitialReady("inter-unit"));
    e.Tick();
    auto overlay = max->CurrentFullScreen();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->format, "Interstitial");
    EXPECT_EQ(overlay->network, last.NetworkName);
    // last now comes from the paid event; the placement passed to the show travels with it.
    EXPECT_EQ(last.Placement, "level_end");
    Settle(5.0);
    EXPECT_EQ(log.names(),
              (std::vector<std::string>{"inter:loaded", "inter:displayed", "inter:paid", "inter:hidden"}));
    // The focus changes queued when the ad closed are delivered one frame later.
    e.Tick();
    EXPECT_EQ(focus.changes, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    EXPECT_FALSE(max->CurrentFullScreen());

    // Not ready: the show fails at once.
    max->ShowInterstitial("inter-unit");
    e.Tick();
    EXPECT_EQ(log.Count("inter:displayfailed:-24"), 1);
}

// A show refused because another ad is on screen differs from a broken one: the refused ad is not
// used up and can be shown once the screen is free.
TEST_F(MaxTest, AShowWhileAnotherIsOnScreenFailsWithTheReadyAdsInfoAndKeepsItReady) {
    Initialize();
    max->LoadInterstitial("inter-unit");
    max->LoadRewardedAd("reward-unit");
    Settle(1.0);
    ASSERT_TRUE(max->IsRewardedAdReady("reward-unit"));
    // The comparison further down needs last to describe the rewarded ad. Both loads answer after
    // 1 s, so this depends on the later request being answered second.
    AdInfo ready = last;
    AdInfo failed;
    // Added beside the fixture's handler, which logs the code but does not keep the ad's info.
    max->Callbacks().Rewarded.OnAdDisplayFailedEvent +=
        [&failed](const std::string&, const ErrorInfo&, const AdInfo& info) { failed = info; };
    max->ShowInterstitial("inter-unit");
    // Puts the interstitial on screen before the second show is tried.
    e.Tick();
    max->ShowRewardedAd("reward-unit");
    e.Tick();
    EXPECT_EQ(log.Count("rewarded:displayfailed:-23"), 1);
    EXPECT_EQ(failed.AdUnitIdentifier, "reward-unit");
    EXPECT_EQ(failed.NetworkName, ready.NetworkName);
    EXPECT_TRUE(max->IsRewardedAdReady("reward-unit"));
    Settle(5.0);  // the interstitial ends
    max->ShowRewardedAd("reward-unit");
    Settle(7.0);
    // One display in total: the refused show did not count, and the second one, made after the
    // interstitial's 5 s, did.
    EXPECT_EQ(log.Count("rewarded:displayed"), 1);
}

// First no load is filled, then a filled ad fails to display. The local profile is reused for the
// second part, so the fill rate has to be put back to 1 before the display fault is set.
TEST_F(MaxTest, RewardedWithFillZeroFailsEveryLoadAndDisplayFailurePaysNoReward) {
    Initialize();
    sdk::AdNetworkProfile p = TestProfile();
    p.format(AdFormat::Rewarded).fillRate = 0.0;
    max->SetProfile(p);
    for (int i = 0; i < 5; ++i) {
        max->LoadRewardedAd("rewarded-unit");
        Settle(1.0);
    }
    EXPECT_EQ(log.Count("rewarded:failed:204"), 5);
    EXPECT_FALSE(max->IsRewardedAdReady("rewarded-unit"));

    // Attached before the failing show, so an empty list at the end proves that the app never lost
    // focus.
    auto& focus = sdktest::AddFocusRecorder(e);
    p.format(AdFormat::Rewarded).fillRate = 1.0;
    p.format(AdFormat::Rewarded).displayFailures = 1;
    max->SetProfile(p);
    log.Clear();
    max->LoadRewardedAd("rewarded-unit");
    Settle(1.0);
    max->ShowRewardedAd("rewarded-unit");
    Settle(7.0);
    EXPECT_EQ(log.names(), (std::vector<std::string>{"rewarded:loaded", "rewarded:displayfailed:-4205"}));
    // The ad was spent by the failed show, unlike one refused because another ad was on screen.
    EXPECT_FALSE(max->IsRewardedAdReady("rewarded-unit"));
    EXPECT_TRUE(focus.changes.empty());
}

TEST_F(MaxTest, RewardedPaysWhenWatchedToTheEndAndNotWhenClosedEarly) {
    Initialize();
    for (bool early : {false, true}) {
        SCOPED_TRACE(early ? "closed early" : "watched");
        log.Clear();
        max->LoadRewardedAd("rewarded-unit");
        Settle(1.0);
        max->ShowRewardedAd("rewarded-unit");
        // 1 s into a 5 s ad, so closing here comes before the reward is earned.
        Settle(1.0);
        if (early) {
            EXPECT_TRUE(max->CloseFullScreenAd());
        }
        // Makes 6 s in total, enough for the watched ad to end by itself.
        Settle(5.0);
        // The impression is paid in both cases, because revenue depends on the display and not on
        // watching to the end.
        std::vector<std::string> expected{"rewarded:loaded", "rewarded:displayed", "rewarded:paid"};
        if (!early) expected.push_back("rewarded:reward");
        expected.push_back("rewarded:hidden");
        EXPECT_EQ(log.names(), expected);
    }
}

// The fault: the ad comes and goes on screen (with the phone's focus changes), but the app hears
// neither its end nor a failure, nor a reward. The next show reports back again.
TEST_F(MaxTest, AShowThatNeverReportsBackRaisesNothingAfterItIsDisplayed) {
    Initialize();
    // Starts from the SDK's current profile, so the fault is the one thing that changes. It covers
    // a single show, which makes the first pass silent and the second normal.
    sdk::AdNetworkProfile p = max->profile();
    p.format(AdFormat::Rewarded).neverReportsBack = 1;
    max->SetProfile(p);
    auto& focus = sdktest::AddFocusRecorder(e);
    for (bool silent : {true, false}) {
        SCOPED_TRACE(silent ? "never reports back" : "reports back");
        log.Clear();
        // The recorder lives through both passes, so its list is emptied like the log.
        focus.changes.clear();
        max->LoadRewardedAd("rewarded-unit");
        Settle(1.0);
        max->ShowRewardedAd("rewarded-unit");
        Settle(7.0);
        e.Tick();
        EXPECT_FALSE(max->CurrentFullScreen().has_value());
        std::vector<std::string> expected{"rewarded:loaded", "rewarded:displayed", "rewarded:paid"};
        if (!silent) expected.insert(expected.end(), {"rewarded:reward", "rewarded:hidden"});
        EXPECT_EQ(log.names(), expected);
        // The same in both passes: the focus changes alone would tell an app that the silent ad
        // has gone.
        EXPECT_EQ(focus.changes, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    }
}

TEST_F(MaxTest, AppOpenShowsAndHidesWithFocusChanges) {
    Initialize();
    auto& focus = sdktest::AddFocusRecorder(e);
    max->LoadAppOpenAd("appopen-unit");
    Settle(1.0);
    ASSERT_TRUE(max->IsAppOpenAdReady("appopen-unit"));
    max->ShowAppOpenAd("appopen-unit");
    // Exactly the length of the show, so the hidden event is in the log. The frame after it
    // delivers the resume and focus changes.
    Settle(5.0);
    e.Tick();
    EXPECT_EQ(log.names(), (std::vector<std::string>{"appopen:loaded", "appopen:displayed", "appopen:paid",
                                                     "appopen:hidden"}));
    EXPECT_EQ(focus.changes, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}

// Takes one banner through its whole life: created, loaded while hidden, shown, moved, clicked,
// refreshed, stopped, restarted and destroyed.
TEST_F(MaxTest, BannerIsHiddenUntilShownAndRefreshesAtAdRefreshSeconds) {
    Initialize();
    e.application().screenWidth = 1920;
    e.application().screenHeight = 1080;
    // At 160 dpi one dp is one pixel, so the sizes below can be read as either.
    e.application().screenDpi = 160;
    max->CreateBanner("banner-unit", AdViewPosition::BottomCenter);
    max->SetBannerWidth("banner-unit", 320);
    max->SetBannerExtraParameter("banner-unit", "adaptive_banner", "true");
    // Overrides the 10 s interval of the profile for this ad view.
    max->SetBannerExtraParameter("banner-unit", "ad_refresh_seconds", "25");
    max->StartBannerAutoRefresh("banner-unit");
    auto state = max->adViewState("banner-unit");
    ASSERT_TRUE(state);
    EXPECT_FLOAT_EQ(state->widthDp, 320);
    EXPECT_EQ(state->extraParameters.at("adaptive_banner"), "true");
    EXPECT_DOUBLE_EQ(state->refreshSeconds, 25);

    // No load call is needed: creating the banner starts the first load, and the creative arrives
    // while the view is still hidden.
    Settle(1.0);
    EXPECT_EQ(log.names(), (std::vector<std::string>{"banner:loaded"}));  // no revenue while hidden
    EXPECT_EQ(last.AdFormat, "BANNER");
    EXPECT_TRUE(max->VisibleBanners().empty());

    max->ShowBanner("banner-unit");
    e.Tick();
    // The waiting creative is paid for when it first appears.
    EXPECT_EQ(log.Count("banner:paid"), 1);
    auto shown = max->VisibleBanners();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FLOAT_EQ(shown[0].rect.width, 320);
    EXPECT_FLOAT_EQ(shown[0].rect.height, 50);
    // Centred: (1920 - 320) / 2 = 800. y counts from the bottom edge, so a bottom banner is at 0.
    EXPECT_FLOAT_EQ(shown[0].rect.x, 800);
    EXPECT_FLOAT_EQ(shown[0].rect.y, 0);
    EXPECT_EQ(shown[0].label, last.NetworkName + " | Banner | banner-unit");
    max->UpdateBannerPosition("banner-unit", AdViewPosition::TopRight);
    EXPECT_FLOAT_EQ(max->VisibleBanners()[0].rect.x, 1600);
    // At the top: 1080 - 50 = 1030, with x at 1920 - 320 = 1600. The move needs no frame to take
    // effect.
    EXPECT_FLOAT_EQ(max->VisibleBanners()[0].rect.y, 1030);
    EXPECT_TRUE(max->ClickBanner(shown[0].overlayId));
    e.Tick();
    EXPECT_EQ(log.Count("banner:clicked"), 1);

    // The refresh starts 25 s after the load answered and takes 1 s.
    const long long firstLoad = log.FrameOf("banner:loaded");
    ASSERT_TRUE(RunUntil(e, [&] { return log.Count("banner:loaded") == 2; }));
    EXPECT_EQ(log.FrameOf("banner:loaded", 1) - firstLoad, FramesFor(e, 26.0));
    EXPECT_EQ(log.Count("banner:paid"), 2);  // visible: the new creative pays

    max->StopBannerAutoRefresh("banner-unit");
    // More than two cycles of 26 s, so a refresh still running would have shown.
    Settle(60.0);
    EXPECT_EQ(log.Count("banner:loaded"), 2);
    max->StartBannerAutoRefresh("banner-unit");
    // Long enough for the 25 s wait and the 1 s load. The count of 3 allows for one refresh in
    // that time.
    Settle(26.0);
    EXPECT_EQ(log.Count("banner:loaded"), 3);

    max->DestroyBanner("banner-unit");
    // After DestroyBanner both the refreshes and the stored state of the unit are gone, not just
    // the picture.
    Settle(60.0);
    EXPECT_EQ(log.Count("banner:loaded"), 3);
    EXPECT_FALSE(max->adViewState("banner-unit"));
    EXPECT_TRUE(max->VisibleBanners().empty());
}

// A failed load keeps the refresh cycle going, so the view recovers without the app calling
// anything.
TEST_F(MaxTest, FailedRefreshesRaiseLoadFailedAndTheNextSuccessLoadedAgain) {
    Initialize();
    sdk::AdNetworkProfile p = TestProfile();
    p.format(AdFormat::MRec).noFillStreak = 2;
    max->SetProfile(p);
    max->CreateMRec("mrec-unit", AdViewPosition::Centered);
    max->SetMRecExtraParameter("mrec-unit", "ad_refresh_seconds", "10");
    // Answers fall at 1 s, 1 + 10 + 1 = 12 s and 23 s. The streak of two uses up the first two,
    // and the third fills.
    Settle(23.0);
    EXPECT_EQ(log.names(), (std::vector<std::string>{"mrec:failed:204", "mrec:failed:204", "mrec:loaded"}));
    max->ShowMRec("mrec-unit");
    e.Tick();
    auto shown = max->VisibleBanners();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].format, "MREC");
    EXPECT_FLOAT_EQ(shown[0].rect.width, 300);
    EXPECT_FLOAT_EQ(shown[0].rect.height, 250);
}

// Misuse is reported in the log, so the capture must exist before the calls. Each call is followed
// by a check of its message or of the state it left.
TEST_F(MaxTest, BadAdViewCallsAreLoggedAndChangeNothing) {
    Initialize();
    engine::LogCapture capture;
    max->ShowBanner("never-created");
    EXPECT_TRUE(capture.Contains("no banner was created"));
    max->CreateBanner("b", AdViewPosition::TopLeft);
    max->SetBannerExtraParameter("b", "ad_refresh_seconds", "soon");
    EXPECT_TRUE(capture.Contains("not a whole number"));
    max->SetBannerExtraParameter("b", "ad_refresh_seconds", "5");
    EXPECT_TRUE(capture.Contains("outside 10..120"));
    // 5 is below the range 10..120. The interval stays at 10, which is both the lower limit and
    // the value of the profile.
    EXPECT_DOUBLE_EQ(max->adViewState("b")->refreshSeconds, 10);
    max->SetBannerWidth("b", -3);
    // A negative width ends up as 0 instead of being stored.
    EXPECT_FLOAT_EQ(max->adViewState("b")->widthDp, 0);
    // One unit id belongs to one ad view. Neither this call nor the interstitial load after it may
    // take over the id, so the format is still Banner at the end.
    max->CreateMRec("b", AdViewPosition::TopLeft);
    EXPECT_TRUE(capture.Contains("already in use"));
    max->LoadInterstitial("b");
    EXPECT_TRUE(capture.Contains("is an ad view"));
    EXPECT_EQ(max->adViewState("b")->format, AdFormat::Banner);
}

TEST_F(MaxTest, ConsentFlagsTabletTestDebuggersAndVerboseLogging) {
    EXPECT_FALSE(max->IsUserConsentSet());
    EXPECT_FALSE(max->IsDoNotSellSet());
    max->SetHasUserConsent(true);
    max->SetDoNotSell(false);
    EXPECT_TRUE(max->HasUserConsent());
    // Whether a flag was set is kept apart from its value, so an explicit false differs from never
    // having been asked.
    EXPECT_TRUE(max->IsDoNotSellSet());
    EXPECT_FALSE(max->IsDoNotSell());

    EXPECT_FALSE(max->IsTablet());
    sdk::AdNetworkProfile p = TestProfile();
    p.isTablet = true;
    max->SetProfile(p);
    EXPECT_TRUE(max->IsTablet());
    // Counts calls to IsTablet, one before the profile change and one after.
    EXPECT_EQ(max->stats().tabletQueries, 2);

    {
        engine::LogCapture capture;
        max->SetVerboseLogging(true);
        // Runs after verbose logging is on, so the SDK's initialisation line is captured.
        Initialize();
        max->LoadInterstitial("inter-unit");
        Settle(1.0);
        EXPECT_TRUE(capture.Contains("[AppLovinSdk] SDK initialized"));
        EXPECT_TRUE(capture.Contains("[AppLovinSdk] Interstitial inter-unit loaded from"));
        max->SetVerboseLogging(false);
        // Drops the lines logged while verbose was on; the count of 0 then covers the rewarded
        // load alone.
        capture.Clear();
        max->LoadRewardedAd("r");
        Settle(1.0);
        EXPECT_EQ(capture.Count("[AppLovinSdk]"), 0u);
    }

    max->ShowMediationDebugger();
    auto panel = max->CurrentPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->title, "MAX Mediation Debugger");
    auto has = [&](const std::string& fragment) {
        for (const auto& line : panel->lines)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    };
    // The interstitial loaded above has not been shown yet, so its unit is still ready.
    EXPECT_TRUE(has("INTER  inter-unit  ready"));
    // This unit is known just from the list passed to InitializeSdk; no banner was ever created
    // for it.
    EXPECT_TRUE(has("banner-unit  not used yet"));
    EXPECT_TRUE(has("Has user consent: true"));

    // The creative debugger lists ads that were displayed, so one is shown and left to finish
    // first. That single show explains the one line expected below.
    max->ShowInterstitial("inter-unit");
    Settle(6.0);
    max->ShowCreativeDebugger();
    max->SetCreativeDebuggerEnabled(true);
    panel = max->CurrentPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->title, "MAX Creative Debugger");
    ASSERT_EQ(panel->lines.size(), 1u);
    EXPECT_NE(panel->lines[0].find("INTER  inter-unit"), std::string::npos);
    EXPECT_TRUE(max->PressPanelButton(0));  // "Close"
    EXPECT_FALSE(max->CurrentPanel());
    // The button has already closed the panel, so there is nothing left to close.
    EXPECT_FALSE(max->CloseDebugger());
}

std::vector<std::pair<std::string, long long>> RunScenario(std::uint64_t seed) {
    engine::EngineOptions options;
    options.seed = seed;
    engine::Engine e(options);
    EventLog log(e);
    sdk::AdNetworkProfile p = TestProfile();
    // Random latency and a fill rate of one half make the sequence of answers depend on the
    // engine's seed.
    p.loadLatencyJitterSeconds = 2.0;
    p.format(AdFormat::Interstitial).fillRate = 0.5;
    applovin::MaxSdk max(e, p);
    // The network name goes into the entry, so the comparison covers which network filled the load
    // as well as when.
    max.Callbacks().Interstitial.OnAdLoadedEvent +=
        [&](const std::string&, const AdInfo& info) { log.Add("loaded " + info.NetworkName); };
    max.Callbacks().Interstitial.OnAdLoadFailedEvent +=
        [&](const std::string&, const ErrorInfo&) { log.Add("failed"); };
    max.Callbacks().Interstitial.OnAdHiddenEvent +=
        [&](const std::string&, const AdInfo&) { log.Add("hidden"); };
    max.InitializeSdk();
    // Each round looks at the unit after 200 frames: it shows a ready ad, or else asks for a load.
    // A request made while one is in flight is ignored, so what happens in a round depends on the
    // earlier answers.
    for (int i = 0; i < 15; ++i) {
        e.RunFrames(200);
        if (max.IsInterstitialReady("i"))
            max.ShowInterstitial("i");
        else
            max.LoadInterstitial("i");
    }
    // Gives the last round's load or show more time to report before the log is copied.
    e.RunFrames(600);
    std::vector<std::pair<std::string, long long>> out;
    for (const auto& entry : log.entries()) out.emplace_back(entry.name, entry.frame);
    return out;
}

TEST(MaxDeterminism, SameSeedSameEventsInTheSameFrames) {
    auto first = RunScenario(5);
    // Guards against two nearly empty runs passing as equal.
    EXPECT_GT(first.size(), 8u);
    EXPECT_EQ(first, RunScenario(5));
    EXPECT_NE(first, RunScenario(6));
}

}  // namespace
