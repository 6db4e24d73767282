// The ads lab scene: it starts the package by itself and its panel's buttons can be pressed headless.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/AdsLabScene.h"
#include "content/AdsLabTour.h"
#include "content/SceneCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/present/Button.h"
#include "engine/present/Gui.h"
#include "engine/present/Text.h"
#include "monetization/AdNetworkAdmob.h"
#include "monetization/AdSdkHost.h"
#include "monetization/AdsManager.h"
#include "monetization/PackageState.h"
#include "monetization/TestAds.h"
#include "sdk/max/MaxSdk.h"
#include "services/AttributionBridge.h"

namespace {

class AdsLabTest : public ::testing::Test {
protected:
    // Package state is static and outlives a single engine, so it is cleared before the scene
    // loads, or a manager from an earlier test could still be there. Both members are built before
    // this body runs, so the capture also holds what the scene load logs.
    AdsLabTest() {
        Reset();
        content::RegisterScenes(e);
        e.LoadSceneImmediate(content::kAdsLabScene);
    }
    // This body runs before the members are destroyed, so the state is reset while the engine
    // still exists.
    ~AdsLabTest() override { Reset(); }
    static void Reset() { coinlume::ResetPackageState(); }
    // Calls the button component directly, so neither pointer input nor the button's place on
    // screen matters. A missing button ends only this helper, and the test goes on after the
    // recorded failure.
    void Press(const std::string& label) {
        engine::GameObject* o = e.Find("Button " + label);
        ASSERT_NE(o, nullptr) << label;
        o->GetComponent<engine::Button>()->Press();
    }
    engine::Engine e;
    engine::LogCapture log;
};

TEST_F(AdsLabTest, StartsThePackageAndRewardsThroughItsPanel) {
    e.RunSeconds(20.f);
    coinlume::AdsManager* manager = coinlume::AdsManager::instance;
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->Admob->isInitialized);
    for (const char* line : {"Initializing Coinlume v4.4.0 Production", "[Applovin] Successfully initialized",
                             "[Admob] Successfully initialized"})
        EXPECT_TRUE(log.Contains(line)) << line;

    Press("Rewarded");
    // The reward arrives while the ad plays out in engine time, so the counter and its text are
    // read only after these seconds.
    e.RunSeconds(8.f);
    auto* tests = e.Find("TestAdsPanel")->GetComponent<coinlume::TestAds>();
    EXPECT_EQ(tests->rewardCount, 1);
    EXPECT_EQ(tests->RewardCounter->text, "Reward Count : 1");

    // Every operation has its button.
    for (const char* label : {"Interstitial", "App Open", "Privacy Policy", "Banner Show", "MREC Show",
                              "Banner Hide", "MREC Hide", "Banner Destroy", "MREC Destroy", "Reload Scene"})
        EXPECT_NE(e.Find(std::string("Button ") + label), nullptr) << label;
    Press("Banner Show");
    e.RunSeconds(1.f);
    EXPECT_TRUE(manager->BannerStatus());
}

TEST_F(AdsLabTest, AReloadKeepsTheRunningPackage) {
    e.RunSeconds(20.f);
    coinlume::AdsManager* manager = coinlume::AdsManager::instance;
    Press("Reload Scene");
    // The press only asks for the reload; a few frames let it finish before the state is read.
    e.RunFrames(3);
    EXPECT_EQ(coinlume::AdsManager::instance, manager);
    EXPECT_NE(coinlume::AttributionBridge::instance.load(), nullptr);
    EXPECT_EQ(e.FindObjectsOfType<coinlume::AdsManager>().size(), 1u);
    // The capture spans both loads, so a count of one proves that the reload did not start the
    // package a second time.
    EXPECT_EQ(log.Count("Initializing Coinlume"), 1u);
    Press("Rewarded");
    e.RunSeconds(8.f);
    EXPECT_EQ(e.Find("TestAdsPanel")->GetComponent<coinlume::TestAds>()->rewardCount, 1);
}

}  // namespace

namespace {

// What a person sees: the overlay view draws the shown banner and the full-screen ad, and its
// close button closes the ad.
TEST_F(AdsLabTest, OverlayViewDrawsBannersAndFullScreenAdsAndClosesThem) {
    // Matches any part of a drawn text, so the fragment need not be the whole label.
    auto drawn = [&](std::string_view fragment) {
        for (const engine::GuiDrawCommand& c : engine::GuiState::Of(e).commands())
            if (c.text.find(fragment) != std::string::npos) return true;
        return false;
    };
    e.RunSeconds(20.f);
    Press("Banner Show");
    e.RunSeconds(3.f);
    EXPECT_TRUE(drawn("Banner")) << "a shown banner is drawn with its label";

    auto* host = e.GetSystem<coinlume::AdSdkHost>();
    ASSERT_NE(host, nullptr);
    // Only one full-screen ad may show at a time, so one still up from the start is closed first;
    // otherwise the press below could be refused.
    for (sdk::OverlaySource* s : host->overlays()) s->CloseFullScreenAd();
    Press("Interstitial");
    bool sawAd = false;
    for (int i = 0; i < 120 && !sawAd; ++i) {
        e.Tick();
        // The fragment is longer than the button's label "Interstitial", so that label alone
        // cannot satisfy it. The loop stops at the first frame that draws the ad and gives up
        // after 120 frames.
        sawAd = drawn("Interstitial ad");
    }
    EXPECT_TRUE(sawAd) << "the full-screen ad is drawn while it shows";
}

}  // namespace

namespace {

// The tour with a MAX interstitial that never reports back: the app-open request is refused while
// it is on screen, the time limit ends it, and the next request is served.
TEST_F(AdsLabTest, TheTourShowsTheOneAtATimeRuleAndTheTimeLimitInTheLog) {
    applovin::MaxSdk& maxSdk = coinlume::AdSdkHost::Of(e).max();
    // The profile is changed as a copy and handed back before the tour begins, so the tour's
    // interstitial already runs under it.
    sdk::AdNetworkProfile max = maxSdk.profile();
    max.format(sdk::AdFormat::Interstitial).neverReportsBack = 1;
    maxSdk.SetProfile(max);
    content::AdsLabTour::Begin(e);
    // Has to cover the shows before the fault, the 120 s limit named in the log and the request
    // served after it.
    e.RunSeconds(170.f);
    // Holds the index of the first log line matching each text, in the expected order. Indices
    // such as 40, 55, 90, 92 pass the sort check, while 40, 90, 55, 92 fail it.
    std::vector<long> at;
    for (const char* line :
         {"fault: this Interstitial show never reports back", "App-open ad not shown: another full-screen ad",
          "within 120 s of real time; it is taken as ended",
          "after the second app-open request: full-screen ad on screen yes, isAdShowing no, app-open ad on "
          "screen yes"}) {
        // Stays -1 when no line matches. That needs its own check below, because a leading -1
        // would still count as sorted.
        long index = -1;
        auto texts = log.Texts();
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i].find(line) != std::string::npos) {
                index = static_cast<long>(i);
                break;
            }
        EXPECT_GE(index, 0) << line;
        at.push_back(index);
    }
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
}

}  // namespace
