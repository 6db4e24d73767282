// Timed ad breaks on the real ads package and its SDK stand-ins: a countdown every period, then the
// loading overlay and one interstitial; none while a NotShowAdsTimer object holds the timer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/present/Text.h"
#include "menus/AdShowTimer.h"
#include "menus/NotShowAdsTimer.h"
#include "monetization/AdsPackageFixture.h"
#include "play/GameManager.h"

namespace {

using adstest::Format;
using adstest::Index;

class AdShowTimerTest : public adstest::AdsPackageTest {
protected:
    AdShowTimerTest() {
        StartPackage();
        manager->GamePlayAd = true;
        manager->NextInterstitialDelay = 0;
        image = &e.CreateObject("AdBreakImg");
        text = &e.CreateObject("AdBreakText").AddComponent<engine::Text>();
        overlay = &e.CreateObject("AdLoading");
        overlay->SetActive(false);
        image->SetActive(false);
        timer = &e.CreateObject("AdShowTimer").AddComponent<menus::AdShowTimer>();
        timer->adBreakImg = image;
        timer->adBreakText = text;
        timer->FakeLoading = overlay;
        e.Tick();
    }
    int Interstitials() {
        return maxSdk().stats().shows[Index(Format::Interstitial)] +
               gmaSdk().stats().shows[Index(Format::Interstitial)];
    }
    // The countdown texts as they change, one entry per change.
    std::vector<std::string> RecordTexts(float seconds) {
        std::vector<std::string> seen;
        bool wasShown = false;
        double until = e.time() + seconds;
        while (e.time() < until) {
            e.Tick();
            bool shown = image->activeSelf();
            if (shown && (!wasShown || seen.empty() || seen.back() != text->text)) seen.push_back(text->text);
            wasShown = shown;
        }
        return seen;
    }
    engine::GameObject* image = nullptr;
    engine::GameObject* overlay = nullptr;
    engine::Text* text = nullptr;
    menus::AdShowTimer* timer = nullptr;
};

TEST_F(AdShowTimerTest, EveryPeriodACountdownThenTheOverlayAndOneInterstitial) {
    // Not before the period is over.
    RecordTexts(29.5f);
    EXPECT_EQ(FirstLine("AdShowHere"), -1);
    EXPECT_FALSE(image->activeSelf());

    std::vector<std::string> texts = RecordTexts(5.6f);
    EXPECT_NE(FirstLine("AdShowHere"), -1);
    // "3" stays two seconds (the list keeps changes only), then 2, 1, 0.
    EXPECT_EQ(texts, (std::vector<std::string>{"3", "2", "1", "0"}));
    EXPECT_FALSE(image->activeSelf());
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_EQ(Interstitials(), 0);
    e.RunSeconds(3.2f);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_EQ(Interstitials(), 1);

    // The ad closes after five seconds; the next break comes one period after the countdown ended.
    RecordTexts(30.f);
    EXPECT_EQ(Interstitials(), 1);
    RecordTexts(10.f);
    EXPECT_EQ(Interstitials(), 2);
}

TEST_F(AdShowTimerTest, HeldByANotShowAdsTimerNoBreakForTheRestOfTheScene) {
    engine::GameObject& level = e.CreateObject("GameManager");
    auto& game = level.AddComponent<play::GameManager>();
    game.isLevelSelected = true;
    engine::GameObject& hold = e.CreateObject("LevelPopup");
    hold.SetActive(false);
    hold.AddComponent<menus::NotShowAdsTimer>();

    // Held once the countdown has begun: the countdown ends without a break, and none follows.
    RecordTexts(30.5f);
    ASSERT_TRUE(image->activeSelf());
    hold.SetActive(true);
    EXPECT_TRUE(timer->pauseAdTimer);
    RecordTexts(6.f);
    EXPECT_FALSE(overlay->activeSelf());
    hold.SetActive(false);
    EXPECT_FALSE(timer->pauseAdTimer);
    RecordTexts(70.f);
    EXPECT_EQ(Interstitials(), 0);
    EXPECT_TRUE(timer->showAds());
}

TEST_F(AdShowTimerTest, WithTheRemoteSwitchOffTheTimerStandsStill) {
    manager->GamePlayAd = false;
    float before = timer->timer();
    e.RunSeconds(40.f);
    EXPECT_FLOAT_EQ(timer->timer(), before);
    EXPECT_EQ(FirstLine("AdShowHere"), -1);
}

}  // namespace
