/*
 * Counts down to an ad break and repeats. Update runs the clock and starts Countdown, which shows
 * the numbers and then starts AdBreak; that covers the screen, shows an interstitial if there is
 * one and goes on to level selection. The flag showAds_ keeps a second countdown from starting
 * while one is running.
 */
#include "menus/AdShowTimer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/present/Text.h"
#include "monetization/AdsManager.h"
#include "play/GameManager.h"

namespace menus {

void AdShowTimer::Start() {
    timer_ = AdShowTime;
}

void AdShowTimer::Update() {
    coinlume::AdsManager* ads = coinlume::AdsManager::instance;
    if (!ads || !ads->GamePlayAd) return;
    // Returning before the subtraction freezes the remaining time rather than resetting it.
    if (play::GameManager::Instance && play::GameManager::Instance->isLevelSelected && pauseAdTimer) return;
    timer_ -= engine().deltaTime();
    // The timer stays at or below zero during the countdown, so without the flag every frame would
    // start another.
    if (timer_ <= 0.f && !showAds_) {
        StartCoroutine(Countdown());
        showAds_ = true;
        engine::Log::Info("AdShowHere");
    }
}

void AdShowTimer::SetCount(const char* text) {
    if (adBreakText) adBreakText->text = text;
}

engine::Routine AdShowTimer::Countdown() {
    engine::Handle<AdShowTimer> self(this);
    if (adBreakImg) adBreakImg->SetActive(true);
    SetCount("3");
    co_await engine::WaitForSeconds{1.f};
    // "3" is set a second time, so it stays for two seconds and the countdown lasts five in all.
    for (const char* count : {"3", "2", "1", "0"}) {
        if (!self) co_return;
        SetCount(count);
        co_await engine::WaitForSeconds{1.f};
    }
    if (!self) co_return;
    if (adBreakImg) adBreakImg->SetActive(false);
    // Held by a NotShowAdsTimer: showAds stays set, so no later break starts in this scene.
    if (pauseAdTimer) co_return;
    // AdBreak is started, not awaited: the timer below is reset as soon as it reaches its first
    // wait.
    if (coinlume::AdsManager::instance)
        StartCoroutine(AdBreak());
    else
        engine::Log::Info("Ad not ready. Retrying in 1 minute.");
    showAds_ = false;
    timer_ = AdShowTime;
}

engine::Routine AdShowTimer::AdBreak() {
    engine::Handle<AdShowTimer> self(this);
    if (FakeLoading) FakeLoading->SetActive(true);
    co_await engine::WaitForSeconds{kOverlaySeconds};
    if (!self) co_return;
    if (FakeLoading) FakeLoading->SetActive(false);
    coinlume::AdsManager* ads = coinlume::AdsManager::instance;
    if (ads && ads->HasInterstitial()) {
        ads->ShowAdmobInterstitial();
        // The manager is looked up anew at each test, so the wait also ends if it disappears.
        co_await engine::WaitWhile{[] {
            coinlume::AdsManager* m = coinlume::AdsManager::instance;
            return m && m->isAdShowing;
        }};
        if (!self) co_return;
    }
    if (FakeLoading) FakeLoading->SetActive(false);
    if (play::GameManager::Instance) play::GameManager::Instance->SelectLevel();
}

}  // namespace menus
