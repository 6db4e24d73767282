// Full-screen ads: interstitial pacing and the three entries, rewarded requests and the reward
// hand-over, the app-open rule on return from the background, and the MAX adapter's retry rule.
#include "monetization/AdsPackageFixture.h"

namespace adstest {
namespace {

using FullScreenTest = AdsPackageTest;

// Reads a running total since the SDK double was set up, so a test either expects the full count
// or saves a baseline first.
int MaxShows(applovin::MaxSdk& max, Format f) {
    return max.stats().shows[Index(f)];
}
int GmaShows(gma::MobileAds& gma, Format f) {
    return gma.stats().shows[Index(f)];
}

// Trace with a delay of 10: the first show passes, about 2 s of game time later the entry refuses,
// 7 s more makes about 9 s and it still refuses, and another 1.5 s makes about 10.5 s and it shows
// again.
TEST_F(FullScreenTest, ASecondInterstitialWithinTheDelayShowsNothing) {
    manager->NextInterstitialDelay = 10;
    StartPackage();
    manager->ShowAdmobInterstitial();
    EXPECT_EQ(MaxShows(maxSdk(), Format::Interstitial), 1);
    EXPECT_TRUE(manager->isAdShowing);
    ASSERT_TRUE(RunUntil([&] { return !manager->isAdShowing; }, 7.0));
    RunRealSeconds(2.0);  // the next one has loaded
    // An ad must be in stock here; otherwise the refusal below could come from an empty network
    // instead of from the pacing.
    ASSERT_TRUE(max->HasInterstitial(false));

    // About 2 s of game time after the first: within the delay (its 5 s on screen stood still).
    manager->ShowAdmobInterstitial();
    EXPECT_FALSE(manager->HasInterstitial());
    EXPECT_EQ(MaxShows(maxSdk(), Format::Interstitial), 1);
    // A paced refusal must not fall through to AdMob either, so both networks are counted.
    EXPECT_EQ(GmaShows(gmaSdk(), Format::Interstitial), 0);

    e.RunSeconds(7.0f);
    EXPECT_FALSE(manager->HasInterstitial());
    e.RunSeconds(1.5f);
    EXPECT_TRUE(manager->HasInterstitial());
    manager->ShowAdmobInterstitial();
    EXPECT_EQ(MaxShows(maxSdk(), Format::Interstitial), 2);
}

TEST_F(FullScreenTest, AdmobServesTheInterstitialWhenMaxHasNoneAndDoesNotSetIsAdShowing) {
    // SetProfile takes a whole profile, so the test edits a copy of the current one. It does this
    // before StartPackage, because the first loads happen during the start and would otherwise be
    // filled.
    sdk::AdNetworkProfile maxProfile = maxSdk().profile();
    maxProfile.format(Format::Interstitial).fillRate = 0.0;
    maxSdk().SetProfile(maxProfile);
    StartPackage();
    // The start has already made load requests, so the baseline is taken after it and just before
    // the show.
    int maxLoads = maxSdk().stats().loadRequests[Index(Format::Interstitial)];
    manager->ShowAdmobInterstitial();
    EXPECT_EQ(GmaShows(gmaSdk(), Format::Interstitial), 1);
    // Unlike a MAX interstitial, one from AdMob leaves isAdShowing false. The return from the ad
    // is covered by blockAppOpenOnResume alone, so code that waits on isAdShowing does not see
    // this ad.
    EXPECT_FALSE(manager->isAdShowing);
    EXPECT_TRUE(manager->blockAppOpenOnResume);
    // The check of MAX, which had none, started a load there.
    EXPECT_EQ(maxSdk().stats().loadRequests[Index(Format::Interstitial)], maxLoads + 1);
}

TEST_F(FullScreenTest, TheHalfEntryIgnoresPacingAndObeysHalfADCLOSE) {
    // With a delay of 30 the plain entry would still refuse about 2 s after the first ad, so the
    // second show below proves that the half entry does not consult the pacing.
    manager->NextInterstitialDelay = 30;
    StartPackage();
    manager->ShowAdaptiveBanner();
    manager->ShowAdmobInterstitial();
    ASSERT_EQ(MaxShows(maxSdk(), Format::Interstitial), 1);
    ASSERT_TRUE(RunUntil([&] { return !manager->isAdShowing; }, 7.0));
    RunRealSeconds(2.0);

    manager->ShowAdmobInterstitialHalf();
    // The skipped call must have no side effects: it logs its reason, shows no ad and leaves the
    // banner up. The banner is taken down only when an ad is really going to show.
    EXPECT_TRUE(log.Contains("ShowAdmobInterstitialHalf: HalfADCLOSE is false — ad skipped."));
    EXPECT_EQ(MaxShows(maxSdk(), Format::Interstitial), 1);
    EXPECT_TRUE(manager->BannerStatus());

    manager->HalfADCLOSE = true;
    manager->ShowAdmobInterstitialHalf();
    EXPECT_EQ(MaxShows(maxSdk(), Format::Interstitial), 2);
    EXPECT_TRUE(manager->isAdShowing);
    EXPECT_FALSE(manager->BannerStatus());
    EXPECT_TRUE(manager->BannerWasActive);  // the wish was copied before it was cleared
}

TEST_F(FullScreenTest, AMaxInterstitialThatFailsToDisplayEndsTheWaitAndLoadsTheNextOne) {
    sdk::AdNetworkProfile maxProfile = maxSdk().profile();
    // One display fails and later ones work. The load itself succeeds, so the package believes it
    // has an ad until it tries to show it.
    maxProfile.format(Format::Interstitial).displayFailures = 1;
    maxSdk().SetProfile(maxProfile);
    StartPackage();
    int loads = maxSdk().stats().loadRequests[Index(Format::Interstitial)];
    manager->ShowAdmobInterstitial();
    // The flag goes up with the call, before the SDK reports the failure, so the failure path has
    // to take it down again.
    EXPECT_TRUE(manager->isAdShowing);
    // The limit of 1 s is shorter than the 5 s an interstitial stays on screen, so the flag can't
    // have been cleared by an ordinary close.
    ASSERT_TRUE(RunUntil([&] { return !manager->isAdShowing; }, 1.0));
    EXPECT_EQ(maxSdk().stats().loadRequests[Index(Format::Interstitial)], loads + 1);
    RunRealSeconds(1.5);
    EXPECT_TRUE(max->HasInterstitial(false));
}

TEST_F(FullScreenTest, RewardedRequestsWithinOneAndAHalfRealSecondsAreRefused) {
    StartPackage();
    int rewards = 0;
    EXPECT_TRUE(manager->ShowRewardedAD([&] { ++rewards; }, "first"));
    EXPECT_EQ(coinlume::AnalyticsManager::PlacementName, "first");
    // With game time frozen, a pacing timer that ran on game time would make no progress at all,
    // so this setting separates the two clocks.
    e.SetTimeScale(0.f);  // real time paces rewarded requests
    RunRealSeconds(1.4);
    EXPECT_FALSE(manager->ReadyForNextRewarded());
    // The refused callback would add 100, so a wrongly stored or paid second reward shows up as a
    // total other than 1.
    EXPECT_FALSE(manager->ShowRewardedAD([&] { rewards += 100; }, "second"));
    // The refusal comes before the placement name is written; analytics must go on crediting the
    // video that is playing to "first".
    EXPECT_EQ(coinlume::AnalyticsManager::PlacementName, "first");
    EXPECT_TRUE(Toasts().empty());
    e.SetTimeScale(1.f);
    ASSERT_TRUE(RunUntil([&] { return rewards > 0; }, 8.0));
    // The extra second gives a duplicate payout time to arrive before the count is checked.
    RunRealSeconds(1.0);
    EXPECT_EQ(rewards, 1);
    // The stored callback is emptied once it has been paid, which keeps a later SDK event from
    // paying it again.
    EXPECT_FALSE(manager->OnRewardComplete);
    EXPECT_EQ(MaxShows(maxSdk(), Format::Rewarded), 1);
}

TEST_F(FullScreenTest, OfflineRewardedGivesTheLongToastAndStoresNothing) {
    StartPackage();
    // The network is cut after the start, so the refusal comes from the reachability check and not
    // from videos that failed to load.
    e.application().OverrideReachability(engine::NetworkReachability::NotReachable);
    EXPECT_FALSE(manager->ShowRewardedAD([] {}));
    ASSERT_EQ(coinlume::ToastOverlay::Of(e).shown().size(), 1u);
    EXPECT_EQ(coinlume::ToastOverlay::Of(e).shown()[0].message, "Sorry, No Internet Connection!");
    EXPECT_TRUE(coinlume::ToastOverlay::Of(e).shown()[0].isLong);
    EXPECT_FALSE(manager->OnRewardComplete);
    // The pacing timer is still 0, so an offline attempt does not make the player wait before the
    // next try.
    EXPECT_EQ(manager->RewardedTimer, 0.f);
}

TEST_F(FullScreenTest, NoRewardedVideoGivesTheShortToastAndKeepsTheReward) {
    // The variable is reused for both networks, but it is refilled from AdMob's own profile before
    // the second edit; otherwise MAX's settings would be copied onto AdMob.
    sdk::AdNetworkProfile none = maxSdk().profile();
    none.format(Format::Rewarded).fillRate = 0.0;
    maxSdk().SetProfile(none);
    none = gmaSdk().profile();
    none.format(Format::Rewarded).fillRate = 0.0;
    gmaSdk().SetProfile(none);
    StartPackage();
    EXPECT_FALSE(manager->ShowRewardedAD([] {}));
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Video Ad not Available!"});
    EXPECT_FALSE(coinlume::ToastOverlay::Of(e).shown()[0].isLong);
    // In contrast to the offline case, the callback is stored before the networks are asked and
    // stays stored although the call returns false.
    EXPECT_TRUE(manager->OnRewardComplete);
}

TEST_F(FullScreenTest, AMaxRewardedVideoThatFailsToDisplayPaysOnce) {
    sdk::AdNetworkProfile maxProfile = maxSdk().profile();
    maxProfile.format(Format::Rewarded).displayFailures = 1;
    maxSdk().SetProfile(maxProfile);
    StartPackage();
    int rewards = 0;
    // The request is accepted because a video is loaded; the display failure arrives later. The
    // player is still paid, and the 8 s that follow leave room to catch a second payment.
    ASSERT_TRUE(manager->ShowRewardedAD([&] { ++rewards; }));
    RunRealSeconds(8.0);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(manager->OnRewardComplete);
}

TEST_F(FullScreenTest, AnAdmobRewardedVideoPaysOnceWatchedToTheEnd) {
    // With no fill at MAX the request falls through to AdMob, so this covers the reward path of
    // the other adapter.
    sdk::AdNetworkProfile none = maxSdk().profile();
    none.format(Format::Rewarded).fillRate = 0.0;
    maxSdk().SetProfile(none);
    StartPackage();
    int rewards = 0;
    ASSERT_TRUE(manager->ShowRewardedAD([&] { ++rewards; }));
    EXPECT_EQ(GmaShows(gmaSdk(), Format::Rewarded), 1);
    RunRealSeconds(8.0);
    EXPECT_EQ(rewards, 1);
}

TEST_F(FullScreenTest, TheReturnFromTheBackgroundShowsAnAppOpenAdOnlyAfterTheCooldown) {
    StartPackage();
    // The ad is ready from the beginning, so the zero counts below come from the rule for returns
    // and not from an empty stock.
    ASSERT_TRUE(admob->appOpenAd);
    auto appOpenShows = [&] { return GmaShows(gmaSdk(), Format::AppOpen); };

    UserLeavesAndReturns();  // the first return of a run
    EXPECT_FALSE(manager->firstLaunch);
    // The show may be posted rather than made inside the resume call, so a tick has to pass before
    // the count means anything.
    e.Tick();
    EXPECT_EQ(appOpenShows(), 0);

    manager->ShowAdmobInterstitial();  // the ad's own trip to the background
    ASSERT_TRUE(RunUntil([&] { return !manager->isAdShowing; }, 7.0));
    RunRealSeconds(0.5);
    // The block raised for the interstitial must be gone after its close; if it stayed up, it
    // would suppress the next real return too.
    EXPECT_FALSE(manager->blockAppOpenOnResume);
    EXPECT_EQ(appOpenShows(), 0);

    // Waits until second 31 of the run: at second 20 this is 11 s more, and std::max turns a
    // negative wait into 0 if that moment has passed.
    RunRealSeconds(std::max(0.0, 31.0 - e.realtimeSinceStartup()));
    UserLeavesAndReturns();
    e.Tick();
    EXPECT_EQ(appOpenShows(), 1);
    double shownAt = manager->lastAppOpenTime;
    // Waits for the close and for a fresh ad, so that the refusal at 29 s can only be the
    // cooldown.
    ASSERT_TRUE(RunUntil([&] { return !admob->m_IsShowingAppOpenAd && admob->appOpenAd; }, 8.0));

    RunRealSeconds(shownAt + 29.0 - e.realtimeSinceStartup());
    UserLeavesAndReturns();
    e.Tick();
    EXPECT_EQ(appOpenShows(), 1);

    // The 30 s count from the moment the last ad was shown. Neither its close nor the refused
    // return at 29 s starts them again.
    RunRealSeconds(shownAt + 30.0 - e.realtimeSinceStartup());
    UserLeavesAndReturns();
    e.Tick();
    EXPECT_EQ(appOpenShows(), 2);
}

TEST_F(FullScreenTest, AnAppOpenAdComesFromMaxOnlyWhenAdmobIsSwitchedOffAndMaxHasOne) {
    manager->UseAdmobAppopen = false;
    StartPackage();
    ASSERT_TRUE(max->IsAppOpenAvailable());
    manager->ShowAdaptiveBanner();
    e.Tick();
    manager->ShowAppOpenAd();
    EXPECT_EQ(MaxShows(maxSdk(), Format::AppOpen), 0);  // a posted step
    e.Tick();
    EXPECT_EQ(MaxShows(maxSdk(), Format::AppOpen), 1);
    EXPECT_FALSE(manager->BannerStatus());
    EXPECT_TRUE(manager->BannerWasActive);
    // Both conditions are needed: the showing flag drops at the close, while the banner is
    // restored as a separate effect of it.
    ASSERT_TRUE(RunUntil([&] { return !max->m_IsShowingAppOpenAd && manager->BannerStatus(); }, 8.0));
    EXPECT_TRUE(MaxViewVisible(kMaxBanner));  // the banner came back after the close
}

TEST_F(FullScreenTest, AutoShowGoesToOneNetworkOnceAndNeedsStoredConsent) {
    manager->UseAdmobAppopen = false;
    StartPackage();
    // With UseAdmobAppopen off, the switch arms MAX alone. Arming both adapters could show two ads
    // for one request.
    manager->SetAppOpenAutoShow(true);
    EXPECT_TRUE(consent->hasUserConsent());
    EXPECT_TRUE(max->ShowAppOpenOnLoad);
    EXPECT_FALSE(admob->ShowAppOpenOnLoad);
    manager->ShowAppOpenAd();  // the first ad shows; the next one that loads is shown automatically
    ASSERT_TRUE(RunUntil([&] { return MaxShows(maxSdk(), Format::AppOpen) == 2; }, 15.0));
    EXPECT_FALSE(max->ShowAppOpenOnLoad);
    // MAX no longer watches its loads: a second switch-on has no effect there.
    ASSERT_TRUE(RunUntil([&] { return !max->m_IsShowingAppOpenAd; }, 8.0));
    manager->SetAppOpenAutoShow(true);
    RunRealSeconds(10.0);
    EXPECT_EQ(MaxShows(maxSdk(), Format::AppOpen), 2);

    // Without stored consent only switching off goes through (the first run's consent form asks for it).
    e.prefs().SetInt("UMP_initializeAds", 0);
    // Clears what the earlier switch-on may have left, so that false after the next call means the
    // call was refused.
    max->ShowAppOpenOnLoad = false;
    manager->SetAppOpenAutoShow(true);
    EXPECT_FALSE(max->ShowAppOpenOnLoad);
    // Both flags are raised by hand to show that switching off reaches both adapters, whichever
    // one is selected.
    max->ShowAppOpenOnLoad = true;
    admob->ShowAppOpenOnLoad = true;
    manager->SetAppOpenAutoShow(false);
    EXPECT_FALSE(max->ShowAppOpenOnLoad);
    EXPECT_FALSE(admob->ShowAppOpenOnLoad);
}

TEST_F(FullScreenTest, ThePrivacyPolicyOpensItsPageOrToastsWhenMissing) {
    manager->NextAppOpenDelay = 5;
    manager->VisitPrivacyPolicy();
    EXPECT_EQ(Toasts(), std::vector<std::string>{"PrivacyPolicy is missing!"});
    // The app-open timer moves even when the page is missing: at game time 2 with a delay of 5 it
    // becomes 7.
    EXPECT_NEAR(manager->AppOpenTimer, e.time() + 5.0, 1e-4);
    std::vector<std::string> opened;
    e.application().urlOpener = [&](const std::string& url) { opened.push_back(url); };
    manager->PrivacyPolicy = "https://example.com/policy";
    manager->VisitPrivacyPolicy();
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/policy"});
}

// The retry flags are tested and cleared on MAX's thread.
using MaxRetryThreads = AdsPackageTest;

TEST_F(MaxRetryThreads, TwoInterstitialFailuresRetryOnceAfterTwoSecondsOfGameTime) {
    sdk::AdNetworkProfile maxProfile = maxSdk().profile();
    // Two errors cover the first load and its one retry. A third load would be filled, which is
    // what the re-arming part below relies on.
    maxProfile.format(Format::Interstitial).loadErrors = 2;
    maxSdk().SetProfile(maxProfile);
    manager->Initialize();
    ASSERT_TRUE(RunUntil([&] { return max->isInitialized; }));
    auto loads = [&] { return maxSdk().stats().loadRequests[Index(Format::Interstitial)]; };
    ASSERT_EQ(loads(), 1);
    // The flag is cleared when the retry is scheduled, so its fall marks the moment of the first
    // failure, from which the 2 s are measured.
    ASSERT_TRUE(RunUntil([&] { return !max->reqInterstitialOnFail(); }, 2.0));
    double failedAt = e.time();
    e.SetTimeScale(0.f);
    RunRealSeconds(5.0);  // the retry counts game time
    EXPECT_EQ(loads(), 1);
    e.SetTimeScale(1.f);
    ASSERT_TRUE(RunUntil([&] { return loads() == 2; }, 3.0));
    // The tolerance is two and a half frames at 60 frames per second, for the polling and the
    // frame on which the timer falls due.
    EXPECT_NEAR(e.time() - failedAt, 2.0, 2.5 / 60.0);
    RunRealSeconds(10.0);  // the retry fails too: no further retry
    EXPECT_EQ(loads(), 2);
    EXPECT_FALSE(max->HasInterstitial(false));

    // A check that finds one ready re-arms the rule.
    max->HasInterstitial(true);
    ASSERT_TRUE(RunUntil([&] { return max->HasInterstitial(false); }, 2.0));
    EXPECT_TRUE(max->reqInterstitialOnFail());
    maxProfile = maxSdk().profile();
    maxProfile.format(Format::Interstitial).loadErrors = 2;
    maxSdk().SetProfile(maxProfile);
    max->ShowInterstitial();  // its close loads the next one, which fails and is retried once
    // Taken while the ad is still up. The load after the close and its single retry make the 2
    // added below.
    int before = loads();
    RunRealSeconds(15.0);
    EXPECT_EQ(loads(), before + 2);
}

TEST_F(MaxRetryThreads, ARewardedFailureIsRetriedOnceAndTheFirstLoadWaitsFiveRealSeconds) {
    sdk::AdNetworkProfile maxProfile = maxSdk().profile();
    maxProfile.format(Format::Rewarded).loadErrors = 3;
    maxSdk().SetProfile(maxProfile);
    manager->Initialize();
    ASSERT_TRUE(RunUntil([&] { return max->isInitialized; }));
    auto loads = [&] { return maxSdk().stats().loadRequests[Index(Format::Rewarded)]; };
    e.SetTimeScale(0.f);
    // The two waits bracket the limit: nothing at 4.9 s, one load at 5.1 s after MAX reported
    // ready.
    RunRealSeconds(4.9);
    EXPECT_EQ(loads(), 0);
    RunRealSeconds(0.2);
    EXPECT_EQ(loads(), 1);  // real time, even at time scale 0
    e.SetTimeScale(1.f);
    RunRealSeconds(10.0);
    // The total is the first load and one retry. The cleared flag then holds back further attempts
    // although the profile has an error left.
    EXPECT_EQ(loads(), 2);
    EXPECT_FALSE(max->reqRewardedOnFail());
}

}  // namespace
}  // namespace adstest
