// One full-screen ad at a time: no interstitial, rewarded video or app-open ad (from any entry, on
// either network, requested or shown on load) while an interstitial, rewarded or app-open ad of either
// network is on screen; display failures end a show; a show that never reports back is ended by the
// real-time limit.
#include "monetization/AdsPackageFixture.h"

namespace adstest {
namespace {

class FullScreenGuardTest : public AdsPackageTest {
public:
    // The requests below are made while an ad is on screen, as a return from the background or an
    // SDK thread may make them; the overlay sits over a running game here, so that each is handled
    // in the frame it is made in. (Under a real full-screen ad the game is suspended:
    // tests/content/FullScreenAdRaceTest.)
    FullScreenGuardTest() {
        maxSdk().SetFullScreenSuspendsGame(false);
        gmaSdk().SetFullScreenSuspendsGame(false);
    }
    using AdsPackageTest::admob;
    using AdsPackageTest::e;
    using AdsPackageTest::manager;
    using AdsPackageTest::max;

    // Adds up both networks, so a show is noticed whichever of them a request was sent to.
    int Shows(Format f) { return maxSdk().stats().shows[Index(f)] + gmaSdk().stats().shows[Index(f)]; }
    // Changes one format in a copy of the network's current profile and sets the copy back, which
    // leaves the other formats as they were. Tests call it before StartPackage so that the first
    // loads already meet the fault.
    void SetFault(bool onMax, Format f, const std::function<void(sdk::FormatProfile&)>& change) {
        if (onMax) {
            sdk::AdNetworkProfile p = maxSdk().profile();
            change(p.format(f));
            maxSdk().SetProfile(p);
        } else {
            sdk::AdNetworkProfile p = gmaSdk().profile();
            change(p.format(f));
            gmaSdk().SetProfile(p);
        }
    }
};

// A way to get one kind of full-screen ad on screen. A null before means that the default setup
// already leads to that ad.
struct OnScreen {
    const char* name;
    std::function<void(FullScreenGuardTest&)> before;  // before the package starts
    std::function<void(FullScreenGuardTest&)> show;    // puts the ad on screen
};

const OnScreen kOnScreen[] = {
    {"MaxInterstitial", nullptr, [](FullScreenGuardTest& t) { t.manager->ShowAdmobInterstitial(); }},
    {"AdmobInterstitial",
     [](FullScreenGuardTest& t) {
         t.SetFault(true, Format::Interstitial, [](sdk::FormatProfile& f) { f.fillRate = 0; });
     },
     [](FullScreenGuardTest& t) { t.manager->ShowAdmobInterstitial(); }},
    {"MaxRewarded", nullptr, [](FullScreenGuardTest& t) { t.manager->ShowRewardedAD([] {}); }},
    {"AdmobRewarded",
     [](FullScreenGuardTest& t) {
         t.SetFault(true, Format::Rewarded, [](sdk::FormatProfile& f) { f.fillRate = 0; });
     },
     [](FullScreenGuardTest& t) { t.manager->ShowRewardedAD([] {}); }},
    {"AdmobAppOpen", nullptr,
     [](FullScreenGuardTest& t) {
         t.manager->ShowAppOpenAd();
         t.e.Tick();
     }},
    // MAX serves the first app-open ad; the second request would go to AdMob, which has one ready.
    {"MaxAppOpen", [](FullScreenGuardTest& t) { t.manager->UseAdmobAppopen = false; },
     [](FullScreenGuardTest& t) {
         t.manager->ShowAppOpenAd();
         t.e.Tick();
     }},
};

// The parameter is an index into kOnScreen.
class AppOpenWhileOnScreenTest : public FullScreenGuardTest, public ::testing::WithParamInterface<int> {};

TEST_P(AppOpenWhileOnScreenTest, AnAppOpenRequestDoesNothingUntilTheAdOnScreenHasClosed) {
    const OnScreen& c = kOnScreen[GetParam()];
    if (c.before) c.before(*this);
    StartPackage();
    c.show(*this);
    e.Tick();
    // Counted after the first ad is up, because that ad may be an app-open ad itself. For
    // MaxAppOpen the count is 1 here, must stay 1 after the refused request and becomes 2 at the
    // end.
    int appOpens = Shows(Format::AppOpen);
    ASSERT_TRUE(manager->IsFullScreenShowing());
    // A refused request must leave the timer alone, or it would count as a show that never took
    // place.
    float timerBefore = manager->AppOpenTimer;
    manager->ShowAppOpenAd();
    e.Tick();
    EXPECT_EQ(Shows(Format::AppOpen), appOpens) << c.name;
    EXPECT_EQ(manager->AppOpenTimer, timerBefore);
    EXPECT_TRUE(log.Contains("App-open ad not shown: another full-screen ad is on screen"));

    // Ads close themselves after 5 s, so 7 s leaves room for the closing event to arrive.
    ASSERT_TRUE(RunUntil([&] { return !manager->IsFullScreenShowing(); }, 7.0));
    RunRealSeconds(2.0);  // the next app-open ad has loaded
    // The MaxAppOpen case had switched this off; with it on again, the ad AdMob has ready can
    // serve the request.
    manager->UseAdmobAppopen = true;
    manager->ShowAppOpenAd();
    e.Tick();
    EXPECT_EQ(Shows(Format::AppOpen), appOpens + 1);
}

// The range follows the table's size, so a new row becomes a test by itself. Row names must be
// unique and made of letters, digits or underscores, as GoogleTest requires of test names.
INSTANTIATE_TEST_SUITE_P(Ads, AppOpenWhileOnScreenTest,
                         ::testing::Range(0, static_cast<int>(std::size(kOnScreen))),
                         [](const auto& info) { return std::string(kOnScreen[info.param].name); });

// Every full-screen entry of the game, with what it returns (rewarded: whether it showed).
struct Entry {
    const char* name;
    std::function<bool(FullScreenGuardTest&)> call;
};

const Entry kEntries[] = {
    {"Interstitial",
     [](FullScreenGuardTest& t) {
         t.manager->ShowAdmobInterstitial();
         return false;
     }},
    {"PlacementInterstitial",
     [](FullScreenGuardTest& t) {
         t.manager->ShowAdmobInterstitial("test", false);
         return false;
     }},
    {"HalfInterstitial",
     [](FullScreenGuardTest& t) {
         t.manager->ShowAdmobInterstitialHalf();
         return false;
     }},
    {"Rewarded", [](FullScreenGuardTest& t) { return t.manager->ShowRewardedAD([] {}); }},
    {"PlacementRewarded", [](FullScreenGuardTest& t) { return t.manager->ShowRewardedAD([] {}, "test"); }},
};

class EntryWhileOnScreenTest : public FullScreenGuardTest,
                               public ::testing::WithParamInterface<std::tuple<int, int>> {};

// The other network has an ad ready and the pacing gates are open: only the ad on screen stands in
// the way, on either network.
TEST_P(EntryWhileOnScreenTest, NoSecondFullScreenAdFromAnyEntryOnEitherNetwork) {
    const OnScreen& on = kOnScreen[std::get<0>(GetParam())];
    const Entry& entry = kEntries[std::get<1>(GetParam())];
    manager->NextInterstitialDelay = 0;  // the show's own gate is no obstacle one frame later
    manager->HalfADCLOSE = true;
    if (on.before) on.before(*this);
    StartPackage();
    on.show(*this);
    e.Tick();
    RunRealSeconds(1.6);  // past the rewarded gap; the ad is still on screen
    ASSERT_TRUE(manager->IsFullScreenShowing());
    ASSERT_TRUE(manager->ReadyForNextInterstitial());
    int shows[sdk::kAdFormatCount];
    for (Format f : sdk::kAllAdFormats) shows[Index(f)] = Shows(f);
    size_t toasts = Toasts().size();
    float interstitialTimer = manager->InterstitialTimer, appOpenTimer = manager->AppOpenTimer;

    EXPECT_FALSE(entry.call(*this)) << on.name << " / " << entry.name;
    e.Tick();
    for (Format f : sdk::kAllAdFormats)
        EXPECT_EQ(Shows(f), shows[Index(f)]) << on.name << " / " << entry.name << " / " << Index(f);
    EXPECT_EQ(Toasts().size(), toasts);  // refused as the pacing refuses: no toast
    EXPECT_EQ(manager->InterstitialTimer, interstitialTimer);
    EXPECT_EQ(manager->AppOpenTimer, appOpenTimer);

    // Once it has closed, the same entry shows again.
    ASSERT_TRUE(RunUntil([&] { return !manager->IsFullScreenShowing(); }, 7.0));
    RunRealSeconds(2.5);  // the next ads have loaded
    int before = Shows(Format::Interstitial) + Shows(Format::Rewarded);
    entry.call(*this);
    e.Tick();
    EXPECT_EQ(Shows(Format::Interstitial) + Shows(Format::Rewarded), before + 1) << entry.name;
}

INSTANTIATE_TEST_SUITE_P(Ads, EntryWhileOnScreenTest,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kOnScreen))),
                                            ::testing::Range(0, static_cast<int>(std::size(kEntries)))),
                         [](const auto& info) {
                             return std::string(kOnScreen[std::get<0>(info.param)].name) + "_" +
                                    kEntries[std::get<1>(info.param)].name;
                         });

TEST_F(FullScreenGuardTest, TwoAppOpenRequestsInOneDrainShowOneAd) {
    manager->UseAdmobAppopen = false;
    StartPackage();
    // Both networks need an ad ready. Otherwise the second request could come to nothing for lack
    // of an ad, and the zero for AdMob below would prove nothing.
    ASSERT_TRUE(max->IsAppOpenAvailable());
    ASSERT_TRUE(admob->appOpenAd);
    // No frame runs between the two calls, so the second is made before the first has put anything
    // on screen.
    manager->ShowAppOpenAd();
    manager->ShowAppOpenAd();
    e.Tick();
    // One second is well within the ad's 5 s, so it is still up when the flag is checked below.
    RunRealSeconds(1.0);
    EXPECT_EQ(maxSdk().stats().shows[Index(Format::AppOpen)], 1);
    EXPECT_EQ(gmaSdk().stats().shows[Index(Format::AppOpen)], 0);
    EXPECT_TRUE(max->m_IsShowingAppOpenAd);
}

// The parameter picks the network that loads the app-open ad: true for MAX, false for AdMob.
class AutoShowWhileOnScreenTest : public FullScreenGuardTest, public ::testing::WithParamInterface<bool> {};

// The automatic show on load keeps to the rule too: the ad that loads while an interstitial is on
// screen is not shown (the switch is used up, as when a collapsible banner is loading).
TEST_P(AutoShowWhileOnScreenTest, AnAppOpenAdThatLoadsWhileAnInterstitialShowsStaysOffScreen) {
    bool onMax = GetParam();
    manager->UseAdmobAppopen = !onMax;
    // With the first load failing, no app-open ad is waiting after the start, and the test can
    // begin a load while the interstitial is up.
    SetFault(onMax, Format::AppOpen, [](sdk::FormatProfile& f) { f.loadErrors = 1; });  // the first load
    StartPackage();
    (onMax ? max->ShowAppOpenOnLoad : admob->ShowAppOpenOnLoad) = true;
    manager->ShowAdmobInterstitial();
    e.Tick();
    ASSERT_TRUE(manager->isAdShowing);
    if (onMax)
        maxSdk().LoadAppOpenAd(kMaxAppOpen);
    else
        admob->RequestAppOpenAd();
    // A load takes 1 s and the interstitial stays for 5 s, so at 1.5 s the ad has loaded and the
    // screen is still taken.
    RunRealSeconds(1.5);
    // Without a loaded ad, the zero shows expected next would pass for the wrong reason.
    ASSERT_TRUE(onMax ? max->IsAppOpenAvailable() : admob->appOpenAd != nullptr);
    EXPECT_EQ(Shows(Format::AppOpen), 0);
    EXPECT_TRUE(log.Contains("App-open ad not shown on load: another full-screen ad is on screen"));
}

INSTANTIATE_TEST_SUITE_P(Networks, AutoShowWhileOnScreenTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Max" : "Admob"); });

// The flag goes up when the show is called, before the SDK has answered, so a display failure has
// to take it down again or later requests would be refused.
TEST_F(FullScreenGuardTest, AMaxAppOpenAdThatFailsToDisplayFreesTheSlotAndTheNextOneShows) {
    manager->UseAdmobAppopen = false;
    SetFault(true, Format::AppOpen, [](sdk::FormatProfile& f) { f.displayFailures = 1; });
    StartPackage();
    manager->ShowAppOpenAd();
    e.Tick();
    EXPECT_TRUE(max->m_IsShowingAppOpenAd);  // marked when the show is called
    ASSERT_TRUE(RunUntil([&] { return !max->m_IsShowingAppOpenAd; }, 1.0));
    EXPECT_FALSE(manager->IsFullScreenShowing());
    ASSERT_TRUE(RunUntil([&] { return max->IsAppOpenAvailable(); }, 2.0));  // the next one loads
    manager->ShowAppOpenAd();
    e.Tick();
    RunRealSeconds(0.5);
    // The failed attempt counts as a show too: one failure and one success make 2.
    EXPECT_EQ(maxSdk().stats().shows[Index(Format::AppOpen)], 2);
    EXPECT_NE(maxSdk().CurrentFullScreen(), std::nullopt);
}

// After a failed display the manager must be free again and a replacement must be on its way, just
// as when a person closes the ad.
TEST_F(FullScreenGuardTest, AMaxInterstitialThatFailsToDisplayEndsAsAfterAClose) {
    SetFault(true, Format::Interstitial, [](sdk::FormatProfile& f) { f.displayFailures = 1; });
    StartPackage();
    // Taken after the start, so the loads made while starting are left out and the failure must
    // add exactly one.
    int loads = maxSdk().stats().loadRequests[Index(Format::Interstitial)];
    manager->ShowAdmobInterstitial();
    // No frame has run since the call: isAdShowing is set within ShowAdmobInterstitial itself.
    EXPECT_TRUE(manager->isAdShowing);
    EXPECT_TRUE(manager->IsFullScreenShowing());
    ASSERT_TRUE(RunUntil([&] { return !manager->isAdShowing; }, 1.0));
    EXPECT_FALSE(manager->IsFullScreenShowing());
    EXPECT_EQ(maxSdk().stats().loadRequests[Index(Format::Interstitial)], loads + 1);
}

// A show whose end goes unreported; onMax and format tell SetFault which ad to silence and must
// name the ad that show really brings up.
struct Silent {
    const char* name;
    bool onMax;
    Format format;
    std::function<void(FullScreenGuardTest&)> before;
    std::function<void(FullScreenGuardTest&)> show;
};

const Silent kSilent[] = {
    {"MaxInterstitial", true, Format::Interstitial, nullptr,
     [](FullScreenGuardTest& t) { t.manager->ShowAdmobInterstitial(); }},
    {"MaxRewarded", true, Format::Rewarded, nullptr,
     [](FullScreenGuardTest& t) { t.manager->ShowRewardedAD([] {}); }},
    {"AdmobAppOpen", false, Format::AppOpen, nullptr,
     [](FullScreenGuardTest& t) { t.manager->ShowAppOpenAd(); }},
    {"MaxAppOpen", true, Format::AppOpen, [](FullScreenGuardTest& t) { t.manager->UseAdmobAppopen = false; },
     [](FullScreenGuardTest& t) { t.manager->ShowAppOpenAd(); }},
};

// The parameter is an index into kSilent.
class NeverReportsBackTest : public FullScreenGuardTest, public ::testing::WithParamInterface<int> {};

// The ad comes and goes on screen, but neither its end nor a failure is ever reported.
TEST_P(NeverReportsBackTest, TheTimeLimitEndsTheShowAndFreesTheScreens) {
    const Silent& c = kSilent[GetParam()];
    // The waits of 119 s and 121 s below are built on this limit, so a changed default fails here
    // first.
    EXPECT_EQ(manager->FullScreenTimeLimit, 120.f);
    if (c.before) c.before(*this);
    SetFault(c.onMax, c.format, [](sdk::FormatProfile& f) { f.neverReportsBack = 1; });
    StartPackage();
    // Makes the banner wanted before the ad appears, so that the app-open cases can check that it
    // comes back.
    manager->ShowAdaptiveBanner();
    e.Tick();
    c.show(*this);
    e.Tick();
    e.Tick();
    double shownAt = e.unscaledTime();
    ASSERT_TRUE(manager->IsFullScreenShowing());
    // The expected values differ by format: isAdShowing is true for the interstitial alone, while
    // IsFullScreenShowing covers all four cases.
    bool waitsOnIsAdShowing = c.format == Format::Interstitial;
    EXPECT_EQ(manager->isAdShowing, waitsOnIsAdShowing);
    // The ad leaves the screen by itself after about 5 s, yet the manager has not been told and
    // goes on counting it as showing.
    ASSERT_TRUE(
        RunUntil([&] { return !maxSdk().CurrentFullScreen() && !gmaSdk().CurrentFullScreen(); }, 7.0));

    // Subtracts the time already spent: if 5 s have gone by since shownAt, this runs 114 more and
    // stops one second short of the limit.
    RunRealSeconds(shownAt + 119.0 - e.unscaledTime());
    EXPECT_TRUE(manager->IsFullScreenShowing()) << c.name;
    EXPECT_FALSE(log.Contains("it is taken as ended"));
    // Moves from 119 s to 121 s, across the limit of 120 s.
    RunRealSeconds(2.0);
    EXPECT_FALSE(manager->IsFullScreenShowing()) << c.name;
    EXPECT_FALSE(manager->isAdShowing);
    EXPECT_FALSE(max->m_IsShowingAppOpenAd);
    EXPECT_FALSE(admob->m_IsShowingAppOpenAd);
    // The limit must fire once per show and not again in the frames that follow.
    EXPECT_EQ(log.Count("it is taken as ended"), 1u);
    EXPECT_TRUE(log.Contains("reported neither its end nor a display failure within 120 s"));
    if (c.format == Format::AppOpen) {
        // Taken as closed: the banner the game wanted comes back.
        RunRealSeconds(1.5);
        EXPECT_TRUE(manager->BannerStatus());
    }

    // The next app-open request is served again.
    RunRealSeconds(2.0);
    // Counted anew, since the app-open cases already have a show of their own.
    int appOpens = Shows(Format::AppOpen);
    manager->UseAdmobAppopen = true;
    manager->ShowAppOpenAd();
    e.Tick();
    EXPECT_EQ(Shows(Format::AppOpen), appOpens + 1);
}

INSTANTIATE_TEST_SUITE_P(Ads, NeverReportsBackTest, ::testing::Range(0, static_cast<int>(std::size(kSilent))),
                         [](const auto& info) { return std::string(kSilent[info.param].name); });

}  // namespace
}  // namespace adstest
