// Start-up of the package: Firebase, consent, MAX, then AdMob; the consent fallback; the low-memory
// rule; the UseAdmobSDK rules.
#include "monetization/AdsPackageFixture.h"

namespace adstest {
namespace {

using StartupTest = AdsPackageTest;

TEST_F(StartupTest, StartsFirebaseThenConsentThenMaxThenAdmobThreeRealSecondsLater) {
    manager->Initialize();
    ASSERT_TRUE(RunUntil([&] { return max->isInitialized; }));
    double maxReady = e.unscaledTime();
    // Real time, not game time: a slow-motion scale does not stretch the wait.
    e.SetTimeScale(0.25f);
    ASSERT_TRUE(RunUntil([&] { return log.Contains("[Admob] Initializing..."); }));
    // At scale 0.25, three real seconds are 0.75 s of game time. A wait on game time would last 12
    // real seconds and miss this tolerance of one and a half frames.
    EXPECT_NEAR(e.unscaledTime() - maxReady, 3.0, 1.5 / 60.0);
    ASSERT_TRUE(RunUntil([&] { return admob->isInitialized; }));

    const std::vector<std::string> order = {
        "Initializing Coinlume v4.4.0 Production",
        "[Firebase] Initializing...",
        "[Firebase] Successfully initialized",
        "[Consent] Consent CanRequestAds",
        "[Applovin] Initializing...",
        "[Applovin] DoNotSell : False",
        "[Applovin] HasUserConsent : True",
        "[Applovin] Successfully initialized",
        "[Admob] Initializing...",
        "[Admob] Successfully initialized",
    };
    // Starting at -1 lets the first expected line sit at index 0. Each line must then come
    // strictly after the one before; other log lines may stand between them.
    long previous = -1;
    for (const std::string& line : order) {
        long at = FirstLine(line);
        EXPECT_GT(at, previous) << line;
        previous = at;
    }
    EXPECT_TRUE(e.application().neverSleep);
    EXPECT_EQ(maxSdk().stats().initializeCalls, 1);
    EXPECT_EQ(gmaSdk().stats().initializeCalls, 1);
}

// Covers both moments at which a repeat can come: directly after the first call, while the start
// is still under way, and after AdMob has finished.
TEST_F(StartupTest, ASecondInitializeDoesNothing) {
    manager->Initialize();
    manager->Initialize();
    ASSERT_TRUE(RunUntil([&] { return admob->isInitialized; }));
    manager->Initialize();
    // Gives work that a repeated call might have posted some frames to run before the counts are
    // read.
    e.RunFrames(10);
    EXPECT_EQ(log.Count("Initializing Coinlume"), 1u);
    EXPECT_EQ(log.Count("[Firebase] Initializing..."), 1u);
    EXPECT_EQ(ump().stats().updates, 1);
    EXPECT_EQ(maxSdk().stats().initializeCalls, 1);
}

TEST_F(StartupTest, ConsentAfterTheFallbackIsIgnoredAndMaxStartsOnce) {
    sdk::ConsentProfile slow = FastProfile().consent;
    // The answer comes 5 s after the fallback has already moved the start along, so two results
    // compete for the same step.
    slow.updateLatencySeconds = 35.0;  // answers after the 30-second fallback
    ump().SetProfile(slow);
    manager->Initialize();
    // The flag is still false at 29.5 s, and the skip must follow within the next second, which
    // brackets the 30 s limit from both sides.
    RunRealSeconds(29.5);
    EXPECT_FALSE(manager->flag);
    ASSERT_TRUE(RunUntil([&] { return log.Contains("[Consent] Consent Skipped"); }, 1.0));
    RunRealSeconds(10.0);  // the SDK's late answer comes in here
    EXPECT_EQ(ump().stats().updates, 1);
    // The trailing space matters: the prefix matches the skipped result as well as the real ones,
    // so a count of 1 means that exactly one of them was handled.
    EXPECT_EQ(log.Count("[Consent] Consent "), 1u);  // one consent result handled
    EXPECT_FALSE(log.Contains("[Consent] Consent CanRequestAds"));
    EXPECT_EQ(maxSdk().stats().initializeCalls, 1);
    EXPECT_EQ(log.Count("[Applovin] Initializing..."), 1u);
    // Ignoring the late result concerns the start sequence only. The stored consent is still
    // updated, so later checks of it see the user's state.
    EXPECT_TRUE(consent->hasUserConsent());  // the controller's own flow still completed
}

TEST_F(StartupTest, TheFallbackStandsStillWhileTheConsentFormHoldsTimeAtZero) {
    sdk::ConsentProfile eea = FastProfile().consent;
    eea.inEea = true;
    eea.userAnswerDelaySeconds = -1.0;  // nobody answers until the test does
    ump().SetProfile(eea);
    manager->Initialize();
    // Waits for the form and for the frozen clock together, since the long wait below proves
    // nothing unless game time has really stopped.
    ASSERT_TRUE(RunUntil([&] { return ump().formShowing().has_value() && e.timeScale() == 0.f; }, 5.0));
    // Twice the fallback's 30 s, but in real time. With game time at 0 the fallback makes no
    // progress, so the user can take as long as needed to answer.
    RunRealSeconds(60.0);
    EXPECT_FALSE(log.Contains("Consent Skipped"));
    EXPECT_EQ(maxSdk().stats().initializeCalls, 0);

    ASSERT_TRUE(ump().AnswerForm(true));
    ASSERT_TRUE(RunUntil([&] { return log.Contains("[Consent] Consent Obtained Successfully"); }, 2.0));
    // The time scale must be restored with the answer, or everything that waits on game time would
    // stay frozen.
    EXPECT_EQ(e.timeScale(), 1.f);
    ASSERT_TRUE(RunUntil([&] { return max->isInitialized; }, 5.0));
    // Longer than the whole fallback, so it surely falls due here; a second handled result would
    // start MAX twice.
    RunRealSeconds(40.0);  // the fallback, now counting, finds the result handled
    EXPECT_FALSE(log.Contains("Consent Skipped"));
    EXPECT_EQ(maxSdk().stats().initializeCalls, 1);
}

TEST_F(StartupTest, ALowMemoryDeviceSkipsMaxAndStartsAdmobAtOnce) {
    // 1536 MB is below the limit of 2048 MB. The value is set before Initialize, because the start
    // decides from it whether to use MAX.
    e.application().systemMemoryMB = 1536;
    manager->Initialize();
    ASSERT_TRUE(RunUntil([&] { return log.Contains("[Consent]"); }));
    // The consent action ran the AdMob start step in the same drain.
    long consentLine = FirstLine("[Consent] Consent CanRequestAds");
    // There is no MAX start to wait for on this path, so the three-second gap before AdMob falls
    // away and its line follows the consent line directly.
    long admobLine = FirstLine("[Admob] Initializing...");
    long warning = FirstLine("[Applovin] Failed to initialize MAX because of 2GB device!");
    EXPECT_GT(admobLine, consentLine);
    EXPECT_GT(warning, admobLine);
    auto lines = log.Lines();
    // Must stay an assertion that stops the test: a negative index cast to size_t would read far
    // outside the vector below.
    ASSERT_GE(warning, 0);
    EXPECT_EQ(lines[static_cast<size_t>(warning)].level, engine::LogLevel::Warning);

    ASSERT_TRUE(RunUntil([&] { return admob->isInitialized; }, 5.0));
    // Leaves time for a delayed MAX start to show itself before the test concludes that there is
    // none.
    RunRealSeconds(5.0);
    EXPECT_EQ(maxSdk().stats().initializeCalls, 0);
    EXPECT_FALSE(max->isInitialized);
    // Every format then comes from AdMob.
    manager->ShowAdmobInterstitial();
    EXPECT_EQ(gmaSdk().stats().shows[Index(Format::Interstitial)], 1);
}

// One row of the memory rule: the two inputs, then whether MAX is expected to start.
struct MemoryCase {
    int memoryMB;
    bool disableOnLowMemory;
    bool maxStarts;
};
// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter when a
// case fails, so it must stay in the namespace of its type.
void PrintTo(const MemoryCase& c, std::ostream* os) {
    *os << c.memoryMB << " MB, switch " << c.disableOnLowMemory;
}

class DeviceMemoryTest : public AdsPackageTest, public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(DeviceMemoryTest, MaxIsSkippedOnlyBelow2048MBWithTheSwitchOn) {
    e.application().systemMemoryMB = GetParam().memoryMB;
    manager->DisableMaxOn2GBDevices = GetParam().disableOnLowMemory;
    manager->Initialize();
    // Waits for AdMob because it comes up in every row, with or without MAX; waiting for MAX would
    // time out in the skipped case.
    ASSERT_TRUE(RunUntil([&] { return admob->isInitialized; }));
    EXPECT_EQ(maxSdk().stats().initializeCalls, GetParam().maxStarts ? 1 : 0);
    EXPECT_EQ(log.Contains("2GB device"), !GetParam().maxStarts);
}

// The first two rows sit on either side of the limit: 2047 skips MAX and 2048 does not. The third
// has little memory but the switch off, so MAX starts.
INSTANTIATE_TEST_SUITE_P(Memory, DeviceMemoryTest,
                         ::testing::Values(MemoryCase{2047, true, false}, MemoryCase{2048, true, true},
                                           MemoryCase{1024, false, true}));

// One row of the switches that remain when UseAdmobSDK is off. In the rows below AdMob starts as
// soon as one of the two formats is left to it.
struct AdmobSwitchCase {
    const char* name;
    bool collapsible;
    bool appOpen;
    bool admobStarts;
};
void PrintTo(const AdmobSwitchCase& c, std::ostream* os) {
    *os << c.name;
}

class UseAdmobSdkTest : public AdsPackageTest, public ::testing::WithParamInterface<AdmobSwitchCase> {};

TEST_P(UseAdmobSdkTest, AdmobServesOnlyWhatTheSwitchesLeave) {
    const AdmobSwitchCase& c = GetParam();
    // The switches are set before Initialize, since the ad unit ids checked below are emptied
    // according to them during the start.
    manager->UseAdmobSDK = false;
    manager->UseAdmobCollapsible = c.collapsible;
    manager->UseAdmobAppopen = c.appOpen;
    manager->Initialize();
    ASSERT_TRUE(RunUntil([&] { return max->isInitialized; }));
    // Longer than the 3 s between MAX and AdMob, so a count of 0 means that AdMob was not started,
    // not that it was still waiting.
    RunRealSeconds(10.0);
    EXPECT_EQ(gmaSdk().stats().initializeCalls, c.admobStarts ? 1 : 0);
    EXPECT_EQ(admob->isInitialized, c.admobStarts);
    EXPECT_TRUE(manager->InterstitialID.empty());
    EXPECT_TRUE(manager->RewardedID.empty());
    EXPECT_TRUE(manager->MrecID.empty());
    // The banner id survives only for collapsible banners and the app-open id only for app-open
    // ads; the three ids above are emptied in each row.
    EXPECT_EQ(manager->BannerID.empty(), !c.collapsible);
    EXPECT_EQ(manager->AppOpenID.empty(), !c.appOpen);
    auto gma = gmaSdk().stats();
    EXPECT_EQ(gma.loadRequests[Index(Format::Interstitial)], 0);
    EXPECT_EQ(gma.loadRequests[Index(Format::Rewarded)], 0);
    // Compares whether there were loads, not how many, since the number of reloads is not part of
    // the rule.
    EXPECT_EQ(gma.loadRequests[Index(Format::AppOpen)] > 0, c.appOpen);

    // Full-screen ads still come from MAX.
    manager->ShowAdmobInterstitial();
    manager->ShowAdaptiveBanner();
    manager->ShowRectBanner();
    RunRealSeconds(2.0);
    EXPECT_EQ(maxSdk().stats().shows[Index(Format::Interstitial)], 1);
    // The MREC was asked for above, so a count of 0 shows that the request did not reach AdMob.
    EXPECT_EQ(gmaSdk().stats().loadRequests[Index(Format::MRec)], 0);
}

// The row name becomes part of the test name, so it must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Switches, UseAdmobSdkTest,
                         ::testing::Values(AdmobSwitchCase{"neither", false, false, false},
                                           AdmobSwitchCase{"appOpen", false, true, true},
                                           AdmobSwitchCase{"collapsible", true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace adstest

namespace adstest {
namespace {

// MAX's start is what starts AdMob; a MAX that is slow or never reports back must not keep AdMob (and
// with it every ad) from starting. latency < 0: MAX never completes.
struct SlowMax {
    const char* name;
    double maxInitSeconds;
    // True when the limit fires before MAX reports. It is MAX's completion that counts, not
    // AdMob's start: at 8 s MAX is in time, although AdMob then starts at 11 s, after the 10 s
    // limit.
    bool admobByTimeLimit;
};
void PrintTo(const SlowMax& c, std::ostream* os) {
    *os << c.name;
}

class SlowMaxTest : public AdsPackageTest, public ::testing::WithParamInterface<SlowMax> {};

TEST_P(SlowMaxTest, AdmobStartsOnceEitherThreeSecondsAfterMaxOrAfterTheTimeLimit) {
    const SlowMax& c = GetParam();
    sdk::AdNetworkProfile p = maxSdk().profile();
    if (c.maxInitSeconds < 0)
        p.initNeverCompletes = true;
    else
        p.initLatencySeconds = c.maxInitSeconds;
    maxSdk().SetProfile(p);
    // Pins the default, because the expected 10 s and the text of the log line below depend on it.
    EXPECT_EQ(manager->MaxStartTimeLimit, 10.f);
    manager->Initialize();
    ASSERT_TRUE(RunUntil([&] { return log.Contains("[Applovin] Initializing..."); }, 5.0));
    // The limit runs from the start of MAX, not from Initialize, so the time spent on Firebase and
    // consent is left out.
    double maxStarted = e.unscaledTime();
    ASSERT_TRUE(RunUntil([&] { return log.Contains("[Admob] Initializing..."); }, 30.0)) << c.name;
    double admobAfter = e.unscaledTime() - maxStarted;
    if (c.admobByTimeLimit) {
        EXPECT_NEAR(admobAfter, 10.0, 2.0 / 60.0) << c.name;
        EXPECT_TRUE(log.Contains(
            "MAX did not finish initializing within 10 s of real time; AdMob starts without it"));
    } else {
        // For example 1 + 3 = 4 s and 8 + 3 = 11 s, within three frames.
        EXPECT_NEAR(admobAfter, c.maxInitSeconds + 3.0, 3.0 / 60.0) << c.name;
        EXPECT_FALSE(log.Contains("AdMob starts without it"));
    }
    // With MAX ready at 12 s its own AdMob step falls due at 15 s, while AdMob has been running
    // since 10 s. This wait reaches about 30 s, so a second start would be seen.
    RunRealSeconds(20.0);  // MAX's own AdMob step, if any, has come too
    EXPECT_TRUE(admob->isInitialized);
    EXPECT_EQ(gmaSdk().stats().initializeCalls, 1) << c.name;
    EXPECT_EQ(log.Count("[Admob] Initializing..."), 1u);
    // The late step must be stopped before it calls the adapter again; relying on the adapter to
    // reject the call would leave this message in the log.
    EXPECT_FALSE(log.Contains("Initialize called again"));
    // AdMob serves while MAX does not.
    if (c.maxInitSeconds < 0) {
        manager->ShowAdmobInterstitial();
        EXPECT_EQ(gmaSdk().stats().shows[Index(Format::Interstitial)], 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Max, SlowMaxTest,
                         ::testing::Values(SlowMax{"OnTime", 1.0, false}, SlowMax{"Slow", 8.0, false},
                                           SlowMax{"LaterThanTheLimit", 12.0, true},
                                           SlowMax{"Never", -1.0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, AdmobFullScreenLoadFailuresAreLoggedWithTheirError) {
    sdk::AdNetworkProfile gma = gmaSdk().profile();
    // Two kinds of failure are set up: a fill rate of 0 ends each load with "No fill.", while
    // loadErrors makes the next load end with "Network error."
    gma.format(Format::Interstitial).fillRate = 0;
    gma.format(Format::Rewarded).loadErrors = 1;
    gma.format(Format::AppOpen).fillRate = 0;
    gmaSdk().SetProfile(gma);
    StartPackage();
    EXPECT_TRUE(log.Contains("[Admob] Interstitial failed to load: No fill."));
    EXPECT_TRUE(log.Contains("[Admob] Rewarded failed to load: Network error."));
    EXPECT_TRUE(log.Contains("[Admob] AppOpen failed to load: No fill."));
    // The local variable gma does not get in the way here: a name in front of :: is looked up
    // among namespaces and types, not variables.
    gma::GmaStats stats = gmaSdk().stats();
    // Compared with the requests instead of a fixed number, so the check holds however often the
    // adapter tried.
    EXPECT_EQ(stats.loadFailures[Index(Format::Interstitial)],
              stats.loadRequests[Index(Format::Interstitial)]);
    EXPECT_EQ(stats.lastLoadError[Index(Format::Interstitial)], "No fill.");
}

}  // namespace
}  // namespace adstest
