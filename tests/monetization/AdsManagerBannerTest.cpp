// Banners and MRECs: the swap between AdMob and MAX, the wishes kept across full-screen ads, and the
// collapsible AdMob banner.
#include "monetization/AdsPackageFixture.h"

namespace adstest {
namespace {

using BannerTest = AdsPackageTest;

// The slot's owner is read from what each SDK shows: AdMob while MAX has nothing, MAX once it has
// loaded, AdMob again after a failed MAX refresh. ShowAdaptiveBanner is called once, so both later
// swaps come from load results alone.
TEST_F(BannerTest, AdmobFillsTheSlotUntilTheMaxBannerLoadsThenMaxTakesOver) {
    // The profile is edited as a copy and counts only once SetProfile hands it back. That has to
    // precede StartPackage, which already creates the MAX banner and starts the load meant to
    // fail.
    sdk::AdNetworkProfile maxProfile = maxSdk().profile();
    maxProfile.format(Format::Banner).loadErrors =
        1;  // the creation load fails; the refresh 10 s later fills
    maxSdk().SetProfile(maxProfile);
    StartPackage();
    ASSERT_TRUE(max->bannerCreated);
    ASSERT_FALSE(max->bannerLoaded);

    manager->ShowAdaptiveBanner();
    // Three seconds is well short of MAX's 10 s refresh, so AdMob has to appear while MAX is still
    // empty.
    ASSERT_TRUE(RunUntil([&] { return GmaBannerVisible(); }, 3.0));
    EXPECT_FALSE(MaxViewVisible(kMaxBanner));

    ASSERT_TRUE(RunUntil([&] { return max->bannerLoaded; }, 12.0));
    e.Tick();
    EXPECT_TRUE(MaxViewVisible(kMaxBanner));
    EXPECT_FALSE(GmaBannerVisible());
    EXPECT_TRUE(manager->BannerStatus());

    // A later MAX failure hands the slot back to AdMob.
    maxProfile.format(Format::Banner).loadErrors = 1;
    // The single load error set at the start was used up by the creation load, so it is set again
    // for the next refresh; 12 s leaves room for that refresh.
    maxSdk().SetProfile(maxProfile);
    ASSERT_TRUE(RunUntil([&] { return !max->bannerLoaded; }, 12.0));
    e.Tick();
    EXPECT_FALSE(MaxViewVisible(kMaxBanner));
    EXPECT_TRUE(GmaBannerVisible());
}

// A loaded MAX banner and a visible one are separate things: loading alone, first or by refresh,
// must not show it. Only the wish set by ShowAdaptiveBanner does, and HideBanner takes that wish
// away.
TEST_F(BannerTest, AMaxBannerThatLoadsWhileNoBannerIsWantedStaysHidden) {
    StartPackage();
    ASSERT_TRUE(max->bannerLoaded);
    EXPECT_FALSE(MaxViewVisible(kMaxBanner));
    manager->ShowAdaptiveBanner();
    e.Tick();
    EXPECT_TRUE(MaxViewVisible(kMaxBanner));
    // Zero requests shows that AdMob is not even asked when MAX already has a banner to show.
    EXPECT_EQ(gmaSdk().stats().loadRequests[Index(Format::Banner)], 0);
    manager->HideBanner();
    RunRealSeconds(11.0);  // a refresh raises the loaded event again
    EXPECT_FALSE(MaxViewVisible(kMaxBanner));
}

struct Wishes {
    bool banner;
    bool mrec;
};
// GoogleTest finds PrintTo through the argument's namespace, so it has to stay beside Wishes. The
// bools print as digits: Wishes{true, false} reads "banner 1, mrec 0" in a failure.
void PrintTo(const Wishes& w, std::ostream* os) {
    *os << "banner " << w.banner << ", mrec " << w.mrec;
}

class BannerWishTest : public AdsPackageTest, public ::testing::WithParamInterface<Wishes> {};

// Hiding turns both statuses false, yet the manager must remember what was wanted. With {true,
// false}, resuming brings back the banner and leaves the MREC down; with {false, false}, resuming
// must show nothing.
TEST_P(BannerWishTest, HideAllThenResumeAllRestoresExactlyTheWishes) {
    StartPackage();
    if (GetParam().banner) manager->ShowAdaptiveBanner();
    if (GetParam().mrec) manager->ShowRectBanner();
    RunRealSeconds(2.0);
    manager->HideAllBanners();
    e.Tick();
    EXPECT_FALSE(manager->BannerStatus());
    EXPECT_FALSE(manager->MrecStatus());
    EXPECT_TRUE(maxSdk().VisibleBanners().empty());
    EXPECT_TRUE(gmaSdk().VisibleBanners().empty());

    manager->ResumeAllBanners();
    RunRealSeconds(2.0);
    EXPECT_EQ(manager->BannerStatus(), GetParam().banner);
    EXPECT_EQ(manager->MrecStatus(), GetParam().mrec);
    EXPECT_EQ(MaxViewVisible(kMaxBanner), GetParam().banner);
    EXPECT_EQ(MaxViewVisible(kMaxMrec), GetParam().mrec);
}

INSTANTIATE_TEST_SUITE_P(Wishes, BannerWishTest,
                         ::testing::Values(Wishes{true, false}, Wishes{false, true}, Wishes{true, true},
                                           Wishes{false, false}));

// The position is set before StartPackage so that the banner is created there. The second move is
// a real one and must reach both networks: the MAX view itself and the position the manager gives
// for AdMob.
TEST_F(BannerTest, RepositionWithTheCurrentPositionDoesNothing) {
    manager->BannerPos = AdsManager::MaxAdPosition::BottomCenter;
    StartPackage();
    manager->RepositionBanner(AdsManager::MaxAdPosition::BottomCenter);
    EXPECT_EQ(maxSdk().adViewState(kMaxBanner)->position, applovin::AdViewPosition::BottomCenter);
    manager->RepositionBanner(AdsManager::MaxAdPosition::TopRight);
    EXPECT_EQ(maxSdk().adViewState(kMaxBanner)->position, applovin::AdViewPosition::TopRight);
    EXPECT_EQ(manager->AdmobBannerPos(), gma::AdPosition::TopRight);
}

// One banner position and the value the "collapsible" extra must carry for it. Centered touches
// neither edge and counts as "bottom".
struct CollapsibleCase {
    AdsManager::MaxAdPosition position;
    const char* extra;
};
void PrintTo(const CollapsibleCase& c, std::ostream* os) {
    *os << applovin::ToString(c.position) << " -> " << c.extra;
}

class CollapsibleExtraTest : public AdsPackageTest, public ::testing::WithParamInterface<CollapsibleCase> {};

// UseAdmobCollapsible works as a one-shot switch: the next AdMob request carries the extra and
// turns it off. The request is read without a tick in between, so it has to be made inside
// ShowAdaptiveBanner itself.
TEST_P(CollapsibleExtraTest, OneCollapsibleRequestPerSwitchOnAnchoredAtTheBannersEdge) {
    manager->BannerPos = GetParam().position;
    StartPackage();
    manager->UseAdmobCollapsible = true;
    manager->ShowAdaptiveBanner();
    auto request = gmaSdk().stats().lastRequests[Index(Format::Banner)];
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->Extras.at("collapsible"), GetParam().extra);
    EXPECT_EQ(request->Extras.at("npa"), "0");
    // From here IsLoadingCollapsible, not the switch, records that a collapsible banner is under
    // way.
    EXPECT_FALSE(manager->UseAdmobCollapsible);
    EXPECT_TRUE(admob->IsLoadingCollapsible);

    manager->DestroyBanner();
    manager->ShowAdaptiveBanner();  // MAX has a loaded banner now: AdMob is not asked
    admob->ShowBanner();            // a plain AdMob request, as after a MAX failure
    // The earlier value was a copy, so the last request has to be fetched again.
    request = gmaSdk().stats().lastRequests[Index(Format::Banner)];
    // Two loads in all: the collapsible one and the direct admob->ShowBanner. The second
    // ShowAdaptiveBanner adds none, or this would be 3.
    EXPECT_EQ(gmaSdk().stats().loadRequests[Index(Format::Banner)], 2);
    EXPECT_EQ(request->Extras.count("collapsible"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Positions, CollapsibleExtraTest,
                         ::testing::Values(CollapsibleCase{AdsManager::MaxAdPosition::TopCenter, "top"},
                                           CollapsibleCase{AdsManager::MaxAdPosition::TopLeft, "top"},
                                           CollapsibleCase{AdsManager::MaxAdPosition::Centered, "bottom"},
                                           CollapsibleCase{AdsManager::MaxAdPosition::BottomCenter,
                                                           "bottom"}));

// AdMob may answer a collapsible request with an ordinary banner. The collapsible state then ends
// at the loaded event, the impression counts as a plain Banner, and AdMob keeps the slot three
// more seconds before the loaded MAX banner takes it.
TEST_F(BannerTest, ACollapsibleRequestAnsweredPlainHandsTheSlotBackThreeSecondsLater) {
    sdk::AdNetworkProfile gmaProfile = gmaSdk().profile();
    gmaProfile.collapsibleAnsweredPlain = true;
    gmaSdk().SetProfile(gmaProfile);
    manager->BannerRefreshRate = 120;  // no MAX refresh during the test: the hand-back alone shows MAX
    StartPackage();
    ASSERT_TRUE(max->bannerLoaded);
    manager->UseAdmobCollapsible = true;
    manager->ShowAdaptiveBanner();
    ASSERT_TRUE(RunUntil([&] { return GmaBannerVisible(); }, 3.0));
    e.Tick();  // the posted loaded event
    EXPECT_FALSE(admob->IsLoadingCollapsible);
    EXPECT_EQ(admob->bannerImp.Format(), coinlume::AnalyticsManager::AdFormatX::Banner);
    // The three seconds are measured from here, just after the loaded event was handled.
    double loadedAt = e.time();
    EXPECT_FALSE(MaxViewVisible(kMaxBanner));

    e.RunSeconds(2.9f);
    EXPECT_TRUE(GmaBannerVisible());
    EXPECT_FALSE(MaxViewVisible(kMaxBanner));
    // Runs only what is left up to 3.05 s after the load, about 0.15 s. Taking it from the clock
    // keeps any overshoot of the 2.9 s run from adding up.
    e.RunSeconds(static_cast<float>(loadedAt + 3.05 - e.time()));
    EXPECT_FALSE(GmaBannerVisible());
    EXPECT_TRUE(MaxViewVisible(kMaxBanner));
}

// While a true collapsible banner is up, MAX's loads do not take the slot. Collapsing it ends that
// state, turns the reported format back to Banner and starts the same three-second hand-back as a
// plain answer.
TEST_F(BannerTest, ACollapsibleBannerIsReportedAsSuchAndIgnoresMaxUntilCollapsed) {
    StartPackage();
    manager->UseAdmobCollapsible = true;
    manager->ShowAdaptiveBanner();
    ASSERT_TRUE(RunUntil(
        [&] { return admob->bannerImp.Format() == coinlume::AnalyticsManager::AdFormatX::CollapsibleBanner; },
        3.0));
    EXPECT_TRUE(admob->IsLoadingCollapsible);
    RunRealSeconds(11.0);  // MAX's banner refreshes meanwhile and is ignored
    EXPECT_TRUE(GmaBannerVisible());
    EXPECT_FALSE(MaxViewVisible(kMaxBanner));

    auto banners = gmaSdk().VisibleBanners();
    // Guards banners[0] below, and shows that AdMob has just this one view up.
    ASSERT_EQ(banners.size(), 1u);
    ASSERT_TRUE(gmaSdk().CollapseBanner(banners[0].overlayId));
    ASSERT_TRUE(RunUntil([&] { return !admob->IsLoadingCollapsible; }, 1.0));
    EXPECT_EQ(admob->bannerImp.Format(), coinlume::AnalyticsManager::AdFormatX::Banner);
    e.RunSeconds(3.1f);
    EXPECT_FALSE(GmaBannerVisible());
    EXPECT_TRUE(MaxViewVisible(kMaxBanner));
}

// Hiding the banner before it loads means no collapse will ever end the collapsible state. The
// load itself has to clear IsLoadingCollapsible, or MAX's results would go on being ignored.
TEST_F(BannerTest, ACollapsibleBannerNobodyWantsAnyMoreDoesNotKeepMaxOut) {
    StartPackage();
    manager->UseAdmobCollapsible = true;
    manager->ShowAdaptiveBanner();
    manager->HideBanner();  // before the collapsible banner has loaded
    RunRealSeconds(2.0);
    EXPECT_FALSE(GmaBannerVisible());
    EXPECT_FALSE(admob->IsLoadingCollapsible);
    manager->ShowAdaptiveBanner();
    e.Tick();
    EXPECT_TRUE(MaxViewVisible(kMaxBanner));
    // MAX's results count again: its next failure falls back to AdMob.
    sdk::AdNetworkProfile maxProfile = maxSdk().profile();
    maxProfile.format(Format::Banner).loadErrors = 1;
    maxSdk().SetProfile(maxProfile);
    ASSERT_TRUE(RunUntil([&] { return !max->bannerLoaded; }, 12.0));
    e.Tick();
    EXPECT_FALSE(MaxViewVisible(kMaxBanner));
    EXPECT_TRUE(GmaBannerVisible());
}

// The MAX unit is cleared before StartPackage, which would otherwise create the MREC. With no MAX
// view, ShowRectBanner goes to AdMob.
TEST_F(BannerTest, MrecFallsBackToAdmobWithoutAMaxUnitAndAFailedMrecClearsTheWish) {
    manager->MaxMrec.clear();
    StartPackage();
    EXPECT_FALSE(max->mrecCreated);
    manager->ShowRectBanner();
    ASSERT_TRUE(RunUntil([&] { return GmaBannerVisible(Format::MRec); }, 3.0));
    EXPECT_FALSE(max->mrecCreated);

    // Destroying the shown MREC makes the next ShowRectBanner load a new one, which then meets the
    // load error.
    manager->DestroyMREC();
    sdk::AdNetworkProfile gmaProfile = gmaSdk().profile();
    gmaProfile.format(Format::MRec).loadErrors = 1;
    gmaSdk().SetProfile(gmaProfile);
    manager->ShowRectBanner();
    // The wish is set as soon as the MREC is asked for, before the load has answered; the failure
    // takes it back.
    EXPECT_TRUE(manager->MrecStatus());
    RunRealSeconds(2.0);
    EXPECT_FALSE(manager->MrecStatus());
    EXPECT_FALSE(admob->IsRectbannerAvailable());
}

// A call made while its switch is off is dropped and leaves no wish behind, so both calls are made
// again once the switches are on.
TEST_F(BannerTest, TheLoadingScreenEntriesObeyTheirRemoteSwitches) {
    StartPackage();
    manager->ShowAdaptiveBannerHalf();
    manager->ShowRectBannerControlled();
    e.Tick();
    EXPECT_TRUE(log.Contains("ShowAdaptiveBanner: BannerCLOSE is disabled — banner skipped."));
    EXPECT_TRUE(log.Contains("ShowRectBannerControlled: RectBannerCLOSE is disabled — MREC skipped."));
    EXPECT_FALSE(manager->BannerStatus());
    EXPECT_FALSE(manager->MrecStatus());

    manager->BannerCLOSE = true;
    manager->RectBannerCLOSE = true;
    manager->ShowAdaptiveBannerHalf();
    manager->ShowRectBannerControlled();
    e.Tick();
    EXPECT_TRUE(MaxViewVisible(kMaxBanner));
    EXPECT_TRUE(MaxViewVisible(kMaxMrec));
}

// The no-internet popup (through the manager's HideAllBanners / ResumeAllBanners) and an app-open ad
// overlapping in every order: the banner and the MREC that were up before the first of them come back
// when the last of them ends, and not before. An app-open ad alone brings the banner back but not the
// MREC.
struct Overlap {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // 'P' the popup opens, 'p' it closes, 'A' an app-open ad shows, 'a' it closes.
    const char* steps;
};
void PrintTo(const Overlap& o, std::ostream* os) {
    *os << o.name;
}

// The bool picks the network that serves the app-open ad, true for MAX. The banner and the MREC
// are on MAX either way.
class BannerHoldTest : public AdsPackageTest,
                       public ::testing::WithParamInterface<std::tuple<Overlap, bool>> {};

// Plays the steps one by one and checks the views after each. In "PApa" the popup closes while the
// ad is still up, so the banner stays hidden after 'p' and returns after the last 'a', with the
// MREC because a popup took part. In "Aa" only the banner returns.
TEST_P(BannerHoldTest, TheBannerComesBackWhenTheLastHoldEnds) {
    const Overlap& c = std::get<0>(GetParam());
    bool onMax = std::get<1>(GetParam());
    manager->UseAdmobAppopen = !onMax;
    StartPackage();
    // Ads must stay up until an 'a' step closes them; one that closed by itself during the 1.5 s
    // waits would end its hold too early.
    maxSdk().SetAutoCloseFullScreen(false);
    gmaSdk().SetAutoCloseFullScreen(false);
    manager->ShowAdaptiveBanner();
    manager->ShowRectBanner();
    e.Tick();
    ASSERT_TRUE(MaxViewVisible(kMaxBanner));
    ASSERT_TRUE(MaxViewVisible(kMaxMrec));
    // popupTookPart is never reset within a sequence: one popup is enough for the MREC to come
    // back at the end, even if the popup closed first.
    bool popup = false, appOpen = false, popupTookPart = false;
    for (const char* step = c.steps; *step; ++step) {
        switch (*step) {
            case 'P':
                manager->HideAllBanners();
                popup = popupTookPart = true;
                break;
            case 'p':
                manager->ResumeAllBanners();
                popup = false;
                break;
            case 'A':
                manager->ShowAppOpenAd();
                e.Tick();
                ASSERT_TRUE(manager->IsAppOpenShowing());
                appOpen = true;
                break;
            case 'a':
                // The close has to go to the network that shows the ad. The manager learns of it a
                // little later, hence the wait.
                ASSERT_TRUE(onMax ? maxSdk().CloseFullScreenAd() : gmaSdk().CloseFullScreenAd());
                ASSERT_TRUE(RunUntil([&] { return !manager->IsAppOpenShowing(); }, 1.0));
                appOpen = false;
                break;
        }
        RunRealSeconds(1.5);  // the app-open close restores one second later
        bool held = popup || appOpen;
        EXPECT_EQ(MaxViewVisible(kMaxBanner), !held)
            << "after step " << (step - c.steps) << " of " << c.steps;
        EXPECT_EQ(manager->BannerStatus(), !held);
        bool mrecBack = !held && popupTookPart;
        EXPECT_EQ(MaxViewVisible(kMaxMrec), mrecBack)
            << "after step " << (step - c.steps) << " of " << c.steps;
        EXPECT_EQ(manager->MrecStatus(), mrecBack);
    }
}

// Five orders on two networks give ten tests, with names such as PopupInsideAppOpen_Max.
INSTANTIATE_TEST_SUITE_P(Orders, BannerHoldTest,
                         ::testing::Combine(::testing::Values(Overlap{"PopupInsideAppOpen", "APpa"},
                                                              Overlap{"AppOpenInsidePopup", "PAap"},
                                                              Overlap{"PopupFirstEndsFirst", "PApa"},
                                                              Overlap{"AppOpenFirstEndsFirst", "APap"},
                                                              Overlap{"AppOpenAlone", "Aa"}),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_Max" : "_Admob");
                         });

// A failed show brings no close, so the failure itself has to release the app-open hold. The popup
// still holds the banner, which must therefore stay hidden until ResumeAllBanners.
TEST_F(BannerTest, AnAppOpenAdThatFailsToShowEndsItsHoldWithoutRestoring) {
    sdk::AdNetworkProfile gma = gmaSdk().profile();
    gma.format(Format::AppOpen).displayFailures = 1;
    gmaSdk().SetProfile(gma);
    StartPackage();
    manager->ShowAdaptiveBanner();
    manager->HideAllBanners();  // the popup
    manager->ShowAppOpenAd();
    e.Tick();
    // Longer than the one-second delay of an app-open restore, so a restore wrongly started by the
    // failure would show up in the check below.
    RunRealSeconds(1.5);
    EXPECT_FALSE(manager->BannersHeldBy(coinlume::BannerHold::AppOpen));
    EXPECT_FALSE(MaxViewVisible(kMaxBanner));
    manager->ResumeAllBanners();  // the last hold: the banner that was up before the popup returns
    e.Tick();
    EXPECT_TRUE(MaxViewVisible(kMaxBanner));
}

// An AdMob view shows the creative its load asked for even when hidden meanwhile, as on a phone; the
// adapter hides a banner or MREC that nobody wants any more as soon as it has loaded.
TEST_F(BannerTest, AnAdmobBannerOrMrecThatLoadsWhileNotWantedIsHiddenAtOnce) {
    // Without MAX units both kinds are served by AdMob alone.
    manager->MaxBanner.clear();
    manager->MaxMrec.clear();
    StartPackage();
    manager->ShowAdaptiveBanner();
    manager->ShowRectBanner();
    manager->HideBanner();
    manager->HideRectBanners();
    // The lambda below reads through both views, so they must exist first.
    ASSERT_TRUE(admob->bannerView && admob->mrecView);
    ASSERT_TRUE(
        RunUntil([&] { return admob->bannerView->hasContent() && admob->mrecView->hasContent(); }, 3.0));
    e.Tick();  // the loaded events are drained in the next frame
    EXPECT_TRUE(gmaSdk().VisibleBanners().empty());
    RunRealSeconds(65.0);  // a refresh keeps a hidden view hidden
    EXPECT_TRUE(gmaSdk().VisibleBanners().empty());
    // Proves that a refresh did happen in those 65 s; without one, the check above would say
    // nothing about refreshes.
    EXPECT_GT(gmaSdk().stats().refreshes[Index(Format::Banner)], 0);
}

}  // namespace
}  // namespace adstest
