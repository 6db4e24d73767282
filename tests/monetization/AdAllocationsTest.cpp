// A show of each full-screen kind, from the request through the closed event to the next ad's load,
// allocates nothing on the main thread once the package has run one such cycle: the game shows these
// mid-race, and the race's frames must not touch the heap. The count is the program's own
// (src/app/AllocationCounter), which counts the thread that switches it on apart from the SDKs'.
#include "app/AllocationCounter.h"
#include "monetization/AdsPackageFixture.h"

namespace adstest {
namespace {

struct Cycle {
    const char* name;
    Format format;
    bool maxServes;  // false: MAX has no fill for the format, so AdMob serves it
};

// The package fixture's scene without its log capture, whose copies of the log lines are the test's
// own allocations, not the package's.
class AdAllocationsTest : public ::testing::TestWithParam<Cycle> {
protected:
    AdAllocationsTest() {
        Reset();
        host = &coinlume::AdSdkHost::Configure(e, FastProfile());
        engine::GameObject& object = e.CreateObject("AdsManager");
        manager = &object.AddComponent<coinlume::AdsManager>();
        manager->Admob = &object.AddComponent<coinlume::AdNetworkAdmob>();
        manager->Applovin = &object.AddComponent<coinlume::AdNetworkAppLovin>();
        manager->AdmobConsent = &object.AddComponent<coinlume::AdmobConsentController>();
        manager->InterstitialID = "admob-inter";
        manager->RewardedID = "admob-rewarded";
        manager->AppOpenID = "admob-appopen";
        manager->MaxInterstitial = kMaxInterstitial;
        manager->MaxRewarded = kMaxRewarded;
        manager->MaxAppopen = kMaxAppOpen;
    }
    ~AdAllocationsTest() override { Reset(); }
    static void Reset() { AdsPackageTest::ResetStatics(); }
    void RunRealSeconds(double seconds) {
        double until = e.unscaledTime() + seconds - 1e-9;
        while (e.unscaledTime() < until) e.Tick();
    }
    int Shows(Format f) {
        return GetParam().maxServes ? host->max().stats().shows[Index(f)]
                                    : host->gma().stats().shows[Index(f)];
    }
    // One show and what follows it: the countdown, the close and the reload (5 s, then 1 s).
    void ShowOnce(int& rewards) {
        if (GetParam().format == Format::Rewarded)
            manager->ShowRewardedAD([&rewards] { ++rewards; });
        else
            manager->ShowAdmobInterstitial();
        RunRealSeconds(8.0);
    }

    engine::Engine e;
    coinlume::AdSdkHost* host = nullptr;
    coinlume::AdsManager* manager = nullptr;
};

TEST_P(AdAllocationsTest, AWarmedUpShowCycleAllocatesNothingOnTheMainThread) {
    const Cycle& c = GetParam();
    manager->NextInterstitialDelay = 0;
    if (!c.maxServes) {
        sdk::AdNetworkProfile profile = host->max().profile();
        profile.format(c.format).fillRate = 0.0;
        host->max().SetProfile(profile);
    }
    manager->Initialize();
    RunRealSeconds(8.0);  // both networks up, MAX's first rewarded load (5 s after MAX) done
    int rewards = 0;
    ShowOnce(rewards);  // the first cycle may make room (slots, first requests)
    int shows = Shows(c.format);

    app::allocations::SetCounting(true);
    std::uint64_t before = app::allocations::GameThreadCount();
    ShowOnce(rewards);
    std::uint64_t allocations = app::allocations::GameThreadCount() - before;
    app::allocations::SetCounting(false);

    EXPECT_EQ(Shows(c.format), shows + 1) << "the cycle showed no " << c.name;
    if (c.format == Format::Rewarded) {
        EXPECT_EQ(rewards, 2);
    }
    EXPECT_EQ(allocations, 0u) << c.name;
}

INSTANTIATE_TEST_SUITE_P(EachKind, AdAllocationsTest,
                         ::testing::Values(Cycle{"MaxInterstitial", Format::Interstitial, true},
                                           Cycle{"AdmobInterstitial", Format::Interstitial, false},
                                           Cycle{"MaxRewarded", Format::Rewarded, true},
                                           Cycle{"AdmobRewarded", Format::Rewarded, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace adstest
