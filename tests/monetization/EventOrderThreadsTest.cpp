// SDK events in the orders phones deliver them, and SDK events that arrive for objects that are gone.
// Where the stand-in always keeps one order, the other is raised on the stand-in's own event, from a
// thread of its own, as the SDK's thread would.
#include <chrono>
#include <thread>

#include "monetization/AdsPackageFixture.h"

namespace adstest {
namespace {

// Raises `raise` on a thread other than the main thread and waits for it.
template <class F>
void FromSdkThread(F raise) {
    std::thread sdkThread(raise);
    sdkThread.join();
}

applovin::AdInfo InfoFor(const std::string& unit, const char* format) {
    applovin::AdInfo info;
    info.AdUnitIdentifier = unit;
    info.AdFormat = format;
    info.NetworkName = "AppLovin";
    return info;
}

class EventOrderThreads : public AdsPackageTest {
protected:
    // The orders below are raised by hand from an SDK thread while the stand-in's ad is still on
    // screen; its overlay sits over a running game here, so that each event lands in the frame it is
    // raised in. (Under a real full-screen ad the game is suspended: tests/content/FullScreenAdRaceTest.)
    EventOrderThreads() {
        maxSdk().SetFullScreenSuspendsGame(false);
        gmaSdk().SetFullScreenSuspendsGame(false);
    }
    // A run in which a return from the background would show an app-open ad: the first return is
    // used up and the cooldown since start has passed.
    void StartReadyForAppOpen() {
        StartPackage();
        UserLeavesAndReturns();
        RunRealSeconds(std::max(0.0, 31.0 - e.realtimeSinceStartup()));
        ASSERT_TRUE(admob->appOpenAd);
        maxSdk().SetAutoCloseFullScreen(false);  // the person closes the ads in these tests
    }
    int AppOpenShows() { return gmaSdk().stats().shows[Index(Format::AppOpen)]; }
};

TEST_F(EventOrderThreads, ResumeBeforeTheInterstitialsHiddenEventShowsNoAppOpenAd) {
    StartReadyForAppOpen();
    manager->ShowAdmobInterstitial();
    RunRealSeconds(1.0);
    ASSERT_TRUE(manager->wasPaused);
    ASSERT_TRUE(maxSdk().CloseFullScreenAd());  // the stand-in queues the resume, then raises hidden
    e.Tick();                                   // settle: both are delivered...
    e.Tick();                                   // ...and land in this frame: resume first, then the drain
    EXPECT_FALSE(manager->isAdShowing);
    EXPECT_FALSE(manager->blockAppOpenOnResume);
    RunRealSeconds(1.0);
    EXPECT_EQ(AppOpenShows(), 0);
}

TEST_F(EventOrderThreads, TheInterstitialsHiddenEventBeforeTheResumeShowsNoAppOpenAd) {
    StartReadyForAppOpen();
    manager->ShowAdmobInterstitial();
    RunRealSeconds(1.0);
    ASSERT_TRUE(manager->wasPaused);
    // This phone reports the ad's end before the game's activity resumes.
    FromSdkThread([&] {
        maxSdk().Callbacks().Interstitial.OnAdHiddenEvent.Raise(kMaxInterstitial,
                                                                InfoFor(kMaxInterstitial, "INTER"));
    });
    e.Tick();  // the drain of the hidden event, then...
    EXPECT_FALSE(manager->isAdShowing);
    EXPECT_TRUE(manager->blockAppOpenOnResume);
    e.QueueApplicationPause(false);
    e.Tick();  // ...the resume in the next frame, which the ad's own trip to the background explains
    EXPECT_FALSE(manager->blockAppOpenOnResume);
    RunRealSeconds(1.0);
    EXPECT_EQ(AppOpenShows(), 0);

    maxSdk().CloseFullScreenAd();  // the stand-in's own close: a resume with no pause before it
    RunRealSeconds(1.0);
    EXPECT_EQ(AppOpenShows(), 0);
}

TEST_F(EventOrderThreads, ARewardBeforeOrAfterTheHiddenEventIsGrantedOncePerRequest) {
    StartPackage();
    int first = 0, second = 0;

    // As the stand-in delivers it: the reward, then the hidden event.
    ASSERT_TRUE(manager->ShowRewardedAD([&] { ++first; }));
    ASSERT_TRUE(RunUntil([&] { return !manager->OnRewardComplete; }, 8.0));
    RunRealSeconds(1.0);
    EXPECT_EQ(first, 1);

    ASSERT_TRUE(RunUntil([&] { return max->HasRewarded(false); }, 3.0));
    maxSdk().SetAutoCloseFullScreen(false);
    ASSERT_TRUE(manager->ShowRewardedAD([&] { ++second; }));
    RunRealSeconds(1.0);
    // This phone reports the hidden event first and the reward after it.
    FromSdkThread([&] {
        auto& rewarded = maxSdk().Callbacks().Rewarded;
        applovin::AdInfo info = InfoFor(kMaxRewarded, "REWARDED");
        rewarded.OnAdHiddenEvent.Raise(kMaxRewarded, info);
        rewarded.OnAdReceivedRewardEvent.Raise(kMaxRewarded, applovin::Reward{}, info);
    });
    e.Tick();
    EXPECT_EQ(second, 1);
    RunRealSeconds(6.0);  // the stand-in's own reward at the end of the countdown finds it granted
    maxSdk().CloseFullScreenAd();
    RunRealSeconds(1.0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

// Late and repeated rewarded events of MAX video A, raised from an SDK thread, around a newer request
// B (which AdMob serves, since MAX's video is used up) or a request that found no video at all. An
// event of A pays A's own request, once, even after B was asked for; it never pays B.
struct RewardOrder {
    const char* name;
    // What the phone reports after A was shown: 'h' hidden, 'r' reward, 'f' display failed, each for
    // A; 'c' the person closes A early (the stand-in's own hidden event, no reward); 'B' a new request.
    const char* events;
    int paidA;
    int paidB;
    bool noVideoForB = false;
    bool bOnMax = false;  // MAX loads its next video, so B is shown there
};
void PrintTo(const RewardOrder& o, std::ostream* os) {
    *os << o.name;
}

class RewardOrderThreads : public EventOrderThreads, public ::testing::WithParamInterface<RewardOrder> {};

TEST_P(RewardOrderThreads, ExactlyTheRequestTheEventBelongsToIsPaidOnce) {
    const RewardOrder& c = GetParam();
    sdk::AdNetworkProfile maxProfile = maxSdk().profile();
    maxProfile.showDurationSeconds = 60.0;  // the stand-in's own reward does not come within the test
    maxSdk().SetProfile(maxProfile);
    if (c.noVideoForB) {
        sdk::AdNetworkProfile none = gmaSdk().profile();
        none.format(Format::Rewarded).fillRate = 0.0;
        gmaSdk().SetProfile(none);
    }
    StartPackage();
    maxSdk().SetAutoCloseFullScreen(false);
    gmaSdk().SetAutoCloseFullScreen(false);
    int paidA = 0, paidB = 0;
    ASSERT_TRUE(manager->ShowRewardedAD([&] { ++paidA; }));
    ASSERT_EQ(maxSdk().stats().shows[Index(Format::Rewarded)], 1);
    if (!c.bOnMax) {
        maxProfile.format(Format::Rewarded).fillRate = 0.0;  // MAX has no next video: B goes to AdMob
        maxSdk().SetProfile(maxProfile);
    }
    RunRealSeconds(0.5);
    applovin::AdInfo info = InfoFor(kMaxRewarded, "REWARDED");
    bool aEnded = false;  // A has reported its end (hidden, closed, display failed)
    for (const char* ev = c.events; *ev; ++ev) {
        if (*ev == 'h' || *ev == 'c' || *ev == 'f') aEnded = true;
        if (*ev == 'B') {
            RunRealSeconds(1.6);  // past the 1.5 s gate
            bool shown = manager->ShowRewardedAD([&] { ++paidB; });
            // While A is still on screen B is refused: one full-screen ad at a time.
            ASSERT_EQ(shown, !c.noVideoForB && aEnded);
            if (shown) {
                int shows = c.bOnMax ? maxSdk().stats().shows[Index(Format::Rewarded)]
                                     : gmaSdk().stats().shows[Index(Format::Rewarded)];
                ASSERT_EQ(shows, c.bOnMax ? 2 : 1);
            }
            // A late event may come before the new video's displayed event: the next one is raised now.
            if (!c.bOnMax) e.Tick();
            continue;
        }
        if (*ev == 'c') {
            ASSERT_TRUE(maxSdk().CloseFullScreenAd());
            ASSERT_TRUE(RunUntil([&] { return max->HasRewarded(false); }, 3.0));
            continue;
        }
        FromSdkThread([&] {
            auto& rewarded = maxSdk().Callbacks().Rewarded;
            if (*ev == 'h') rewarded.OnAdHiddenEvent.Raise(kMaxRewarded, info);
            if (*ev == 'r') rewarded.OnAdReceivedRewardEvent.Raise(kMaxRewarded, applovin::Reward{}, info);
            if (*ev == 'f') rewarded.OnAdDisplayFailedEvent.Raise(kMaxRewarded, applovin::ErrorInfo{}, info);
        });
        e.Tick();
    }
    RunRealSeconds(1.0);
    EXPECT_EQ(paidA, c.paidA);
    EXPECT_EQ(paidB, c.paidB);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, RewardOrderThreads,
    ::testing::Values(RewardOrder{"RewardThenHidden", "rh", 1, 0},
                      RewardOrder{"RewardAfterHidden", "hr", 1, 0}, RewardOrder{"ASecondReward", "rrh", 1, 0},
                      RewardOrder{"ASecondRewardAfterANewRequest", "rBr", 1, 0},
                      RewardOrder{"ARewardAfterHiddenAndANewRequest", "hBr", 1, 0},
                      RewardOrder{"DisplayFailed", "f", 1, 0},
                      RewardOrder{"DisplayFailedAfterANewRequest", "Bf", 1, 0},
                      RewardOrder{"DisplayFailedTwice", "ff", 1, 0},
                      RewardOrder{"ALateRewardAfterNoVideoWasAvailable", "rhBr", 1, 0, true},
                      RewardOrder{"ALateFailureAfterNoVideoWasAvailable", "Bf", 1, 0, true},
                      RewardOrder{"ALateRewardJustAfterTheNextVideoWasShown", "cBr", 1, 0, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventOrderThreads, TheManagerDestroyedWithEventsQueuedLeavesTheNextManagerUnharmed) {
    StartPackage();
    manager->ShowAdaptiveBanner();
    manager->ShowRectBanner();
    manager->ShowAdmobInterstitial();
    manager->OnAppOpenClosed();  // a delayed restore is pending too
    // While the object is inactive nobody drains: the SDKs' events pile up in the queue.
    object->SetActive(false);
    RunRealSeconds(6.0);
    ASSERT_FALSE(coinlume::ThreadDispatcher::IsEmpty());
    e.Destroy(*object);
    e.Tick();
    EXPECT_EQ(AdsManager::instance, nullptr);
    RunRealSeconds(10.0);  // the SDKs keep working; their events find no subscriber

    // The next scene's manager drains what was queued for the first one.
    engine::GameObject& next = e.CreateObject("AdsManager");
    auto& second = next.AddComponent<coinlume::AdsManager>();
    e.Tick();
    EXPECT_EQ(AdsManager::instance, &second);
    RunRealSeconds(5.0);
    EXPECT_TRUE(coinlume::ThreadDispatcher::IsEmpty());
    EXPECT_FALSE(second.BannerStatus());
    EXPECT_FALSE(second.isAdShowing);
}

TEST_F(EventOrderThreads, AnAdapterDestroyedWithEventsQueuedIsNeverTouched) {
    StartPackage();
    manager->ShowAdaptiveBanner();
    manager->ShowRectBanner();
    ASSERT_TRUE(manager->ShowRewardedAD([] {}));
    object->SetActive(false);
    RunRealSeconds(6.0);  // the reward, the hidden event and view refreshes are queued
    ASSERT_FALSE(coinlume::ThreadDispatcher::IsEmpty());
    e.Destroy(*max);
    e.Destroy(*admob);
    e.Tick();
    object->SetActive(true);
    RunRealSeconds(5.0);
    EXPECT_TRUE(coinlume::ThreadDispatcher::IsEmpty());
    EXPECT_FALSE(manager->Applovin);
    EXPECT_FALSE(manager->Admob);
    // Without adapters every operation is a no-op.
    manager->ShowAdmobInterstitial();
    EXPECT_FALSE(manager->ShowRewardedAD([] {}));
    manager->ShowAdaptiveBanner();
    manager->ShowAppOpenAd();
    RunRealSeconds(1.0);
}

TEST_F(EventOrderThreads, ASecondManagerDestroysItsOwnObjectAndTheFirstStays) {
    engine::GameObject& other = e.CreateObject("AdsManager (2)");
    other.AddComponent<coinlume::AdsManager>();
    e.Tick();
    e.Tick();
    EXPECT_EQ(AdsManager::instance, manager);
    EXPECT_EQ(e.Find("AdsManager (2)"), nullptr);
    EXPECT_TRUE(object->persistent());
}

}  // namespace
}  // namespace adstest

namespace adstest {
namespace {

// The window's clock: the SDK threads run freely and raise their events while the frame runs.
class FreeRunningThreads : public AdsPackageTest {
protected:
    static engine::EngineOptions WindowClock() {
        engine::EngineOptions o;
        o.headless = false;
        return o;
    }
    FreeRunningThreads() : AdsPackageTest(WindowClock()) {
        sdk::AdsProfile p = FastProfile();
        for (sdk::AdNetworkProfile* n : {&p.gma, &p.max}) {
            n->initLatencySeconds = 0.02;
            n->loadLatencySeconds = 0.02;
            n->showDurationSeconds = 0.2;
        }
        p.consent.updateLatencySeconds = 0.02;
        coinlume::AdSdkHost::Configure(e, p);
        gmaSdk().SetAutoCloseFullScreen(true);
        maxSdk().SetAutoCloseFullScreen(true);
    }
    bool RunFramesUntil(const std::function<bool()>& done, double wallSeconds) {
        auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            e.Tick(1.0 / 240.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

TEST_F(FreeRunningThreads, EveryFormatWhileTheSdkThreadsRaceTheFrame) {
    manager->NextInterstitialDelay = 0;
    manager->UseAdmobAppopen = false;
    manager->Initialize();
    ASSERT_TRUE(RunFramesUntil([&] { return admob->isInitialized && max->isInitialized; }, 10.0));
    ASSERT_TRUE(RunFramesUntil([&] { return max->HasRewarded(false) && max->HasInterstitial(false); }, 10.0));
    int rewards = 0;
    manager->ShowAdaptiveBanner();
    manager->ShowRectBanner();
    ASSERT_TRUE(manager->ShowRewardedAD([&] { ++rewards; }));
    ASSERT_TRUE(RunFramesUntil([&] { return rewards == 1 && !max->HasRewarded(false); }, 5.0));
    ASSERT_TRUE(RunFramesUntil([&] { return max->HasInterstitial(false); }, 5.0));
    manager->ShowAdmobInterstitial();
    ASSERT_TRUE(RunFramesUntil([&] { return !manager->isAdShowing; }, 5.0));
    manager->ShowAppOpenAd();
    manager->HideAllBanners();
    manager->ResumeAllBanners();
    RunFramesUntil([] { return false; }, 0.5);
    EXPECT_EQ(rewards, 1);
    e.Destroy(*object);  // with the SDKs still raising events
    RunFramesUntil([] { return false; }, 0.3);
    EXPECT_EQ(AdsManager::instance, nullptr);
}

}  // namespace
}  // namespace adstest
