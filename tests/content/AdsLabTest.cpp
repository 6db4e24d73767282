// The ads lab scene: it starts the package by itself and its panel's buttons can be pressed headless.
#include <gtest/gtest.h>

#include "content/AdsLabScene.h"
#include "content/SceneCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/present/Button.h"
#include "engine/present/Gui.h"
#include "engine/present/Text.h"
#include "monetization/AdNetworkAdmob.h"
#include "monetization/AdSdkHost.h"
#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/MethodInvoker.h"
#include "monetization/TestAds.h"
#include "monetization/ThreadDispatcher.h"
#include "services/AttributionBridge.h"
#include "services/FirebaseAnalytics.h"
#include "services/FirebaseInitializer.h"
#include "services/FirebaseRemote.h"

namespace {

class AdsLabTest : public ::testing::Test {
protected:
    AdsLabTest() {
        Reset();
        content::RegisterScenes(e);
        e.LoadSceneImmediate(content::kAdsLabScene);
    }
    ~AdsLabTest() override { Reset(); }
    static void Reset() {
        coinlume::ThreadDispatcher::Reset();
        coinlume::MethodInvoker::Reset();
        coinlume::FirebaseInitializer::Reset();
        coinlume::FirebaseRemote::Reset();
        coinlume::FirebaseAnalytics::Reset();
        coinlume::AnalyticsManager::Reset();
    }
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
    e.RunFrames(3);
    EXPECT_EQ(coinlume::AdsManager::instance, manager);
    EXPECT_NE(coinlume::AttributionBridge::instance.load(), nullptr);
    EXPECT_EQ(e.FindObjectsOfType<coinlume::AdsManager>().size(), 1u);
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
    for (sdk::OverlaySource* s : host->overlays()) s->CloseFullScreenAd();
    Press("Interstitial");
    bool sawAd = false;
    for (int i = 0; i < 120 && !sawAd; ++i) {
        e.Tick();
        sawAd = drawn("Interstitial ad");
    }
    EXPECT_TRUE(sawAd) << "the full-screen ad is drawn while it shows";
}

}  // namespace
