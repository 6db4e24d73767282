// The stand-alone ad components: the app-open guard, the hidden logging switch, the test panel's
// reward counter and the self-contained AdMob interstitial.
#include "engine/present/Gui.h"
#include "engine/present/Text.h"
#include "monetization/AdmobInterstitial.h"
#include "monetization/AdsPackageFixture.h"
#include "monetization/AvoidAppOpen.h"
#include "monetization/MonetizationDebugger.h"
#include "monetization/TestAds.h"

namespace adstest {
namespace {

using ComponentsTest = AdsPackageTest;

// Both pointer events are queued before the single tick, so a whole tap reaches the engine in one
// frame and the caller need not tick again.
void Tap(engine::Engine& e, engine::Vec2 at) {
    e.input().QueuePointer({0, engine::PointerPhase::Down, at});
    e.input().QueuePointer({0, engine::PointerPhase::Up, at});
    e.Tick();
}

// The guard counts its own time from its creation. Touches in the first second must leave the
// shared flag, the screen and both auto-show switches as they were; the first touch after that
// changes all of them in one frame.
TEST_F(ComponentsTest, AvoidAppOpenIgnoresTheFirstSecondThenCancelsAutoShowAtTheFirstTouch) {
    e.prefs().SetInt("UMP_initializeAds", 1);  // consent stored on an earlier run
    admob->ShowAppOpenOnLoad = true;
    max->ShowAppOpenOnLoad = true;
    engine::GameObject& screen = e.CreateObject("LoadingScreen");
    auto& guard = screen.AddComponent<coinlume::AvoidAppOpen>();

    RunRealSeconds(0.5);
    e.input().QueuePointer({0, engine::PointerPhase::Down, {100.f, 100.f}});
    RunRealSeconds(0.1);  // a finger on the screen from 0.5 s to 0.6 s
    // Proves that the early touch did reach the input system. Without this check the unchanged
    // state below could simply mean that the touch was lost.
    EXPECT_EQ(e.input().touchCount(), 1);
    e.input().QueuePointer({0, engine::PointerPhase::Up, {100.f, 100.f}});
    e.Tick();
    EXPECT_TRUE(coinlume::AvoidAppOpen::flag);
    EXPECT_TRUE(screen.activeSelf());
    EXPECT_TRUE(admob->ShowAppOpenOnLoad);

    // The guard's own timer says how much time it has counted, so the run stops at about 1.2 s
    // however many frames the first part took: with 0.6 s counted, another 0.6 s is run.
    RunRealSeconds(1.2 - guard.timer);
    e.input().QueuePointer({0, engine::PointerPhase::Down, {100.f, 100.f}});
    e.Tick();
    EXPECT_FALSE(coinlume::AvoidAppOpen::flag);
    EXPECT_FALSE(screen.activeSelf());
    EXPECT_FALSE(admob->ShowAppOpenOnLoad);
    EXPECT_FALSE(max->ShowAppOpenOnLoad);

    // A later screen with the guard hides it at once.
    engine::GameObject& later = e.CreateObject("MenuScreen");
    // The flag is static and already false, so this guard needs neither its own first second nor a
    // touch.
    later.AddComponent<coinlume::AvoidAppOpen>();
    e.Tick();
    EXPECT_FALSE(later.activeSelf());
}

// Taps count only in the bottom-right corner. The fifth one stores the logging preference and
// raises one toast, and the object removes itself once its ten seconds are over.
TEST_F(ComponentsTest, MonetizationDebuggerTurnsLogsOnAtTheFifthTapAndIsGoneAfterTenSeconds) {
    engine::GuiState::Of(e);
    engine::GameObject& debugger = e.CreateObject("MonetizationDebugger");
    auto& switcher = debugger.AddComponent<coinlume::MonetizationDebugger>();
    EXPECT_FLOAT_EQ(switcher.bottomRight.x, 0.8f * 1920.f);
    EXPECT_FLOAT_EQ(switcher.bottomRight.y, 0.75f * 1080.f);
    e.Tick();
    // The point is (1728, 108) from the bottom, which is 972 from the top. It lies past both
    // limits of the corner, 1536 across and 810 down.
    engine::Vec2 corner{0.9f * 1920.f, 0.1f * 1080.f};  // pointer input counts from the bottom

    for (int i = 0; i < 4; ++i) Tap(e, corner);
    EXPECT_EQ(switcher.logsCount, 4);
    // The key must be absent, not just zero: four taps may leave no trace in the stored
    // preferences.
    EXPECT_FALSE(e.prefs().HasKey("UseLogs"));
    EXPECT_TRUE(Toasts().empty());

    Tap(e, corner);
    EXPECT_EQ(e.prefs().GetInt("UseLogs", 0), 1);
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Logs Enabled"});
    // A sixth tap is still counted but must not raise the toast again, hence one toast here. The
    // tap elsewhere adds nothing, so the count below stays at 6.
    Tap(e, corner);
    EXPECT_EQ(Toasts().size(), 1u);

    Tap(e, {100.f, 100.f});  // elsewhere
    EXPECT_EQ(switcher.logsCount, 6);
    e.RunSeconds(10.f);
    e.Tick();
    EXPECT_EQ(e.Find("MonetizationDebugger"), nullptr);
}

TEST_F(ComponentsTest, TheTestPanelCountsGrantedRewards) {
    StartPackage();
    engine::GameObject& panel = e.CreateObject("TestAds");
    auto& tests = panel.AddComponent<coinlume::TestAds>();
    auto& text = e.CreateObject("RewardCounter").AddComponent<engine::Text>();
    tests.RewardCounter = &text;
    for (int i = 0; i < 2; ++i) {
        // Two conditions are needed before each round: a loaded video, and the manager's spacing
        // between rewarded requests. Without the second, the request of the second round could be
        // refused.
        ASSERT_TRUE(RunUntil([&] { return manager->HasRewarded() && manager->ReadyForNextRewarded(); }, 5.0));
        tests.ShowRewarded();
        // The placement name is set by the request itself, so it can be read before the reward
        // arrives.
        EXPECT_EQ(coinlume::AnalyticsManager::PlacementName, "TestAds_Count");
        ASSERT_TRUE(RunUntil([&] { return tests.rewardCount == i + 1; }, 8.0));
    }
    EXPECT_EQ(text.text, "Reward Count : 2");
}

// A show without a loaded ad turns into a load request, and only a later call shows. The count of
// 2 is the load at the start plus the one made by the early show.
TEST_F(ComponentsTest, AStandAloneInterstitialShownBeforeItHasLoadedLoadsAgainAndShowsNothing) {
    engine::GameObject& slot = e.CreateObject("Interstitial");
    auto& interstitial = slot.AddComponent<coinlume::AdmobInterstitial>();
    interstitial.interstitialId = "standalone-inter";
    e.Tick();  // starts: the first load
    interstitial.ShowInterstitial();
    auto stats = gmaSdk().stats();
    EXPECT_EQ(stats.loadRequests[Index(Format::Interstitial)], 2);
    EXPECT_EQ(stats.shows[Index(Format::Interstitial)], 0);

    ASSERT_TRUE(RunUntil([&] { return interstitial.bool_interstitialId; }, 3.0));
    interstitial.ShowInterstitial();
    // The show clears the flag at once. That is why the last wait of this test can only be met by
    // a new ad loaded after the close.
    EXPECT_FALSE(interstitial.bool_interstitialId);
    EXPECT_EQ(gmaSdk().stats().shows[Index(Format::Interstitial)], 1);
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Interstitial ad paid"); }, 2.0));
    ASSERT_TRUE(RunUntil([&] { return interstitial.bool_interstitialId; }, 8.0));  // reloaded after the close
}

}  // namespace
}  // namespace adstest
