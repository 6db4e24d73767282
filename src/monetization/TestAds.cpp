/*
 * Forwards panel buttons to ads-manager calls. Those handlers get the manager through Manager(),
 * which logs an error when there is none, and then do nothing more. ShowRewarded also counts
 * granted rewards on screen, and ReloadScene works on the engine alone, without a manager.
 */
#include "monetization/TestAds.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "monetization/AdsManager.h"

namespace coinlume {

AdsManager* TestAds::Manager() {
    if (!AdsManager::instance) engine::Log::Error("TestAds: no ads manager");
    return AdsManager::instance;
}

void TestAds::ShowInterstitial() {
    if (AdsManager* m = Manager()) m->ShowAdmobInterstitial("test_ads", false);
}

void TestAds::ShowRewarded() {
    AdsManager* m = Manager();
    if (!m) return;
    // The panel may be gone when the reward arrives, for example after ReloadScene, so the
    // callback looks it up through a handle.
    engine::Handle<TestAds> self(this);
    m->ShowRewardedAD(
        [self] {
            TestAds* panel = self.get();
            if (!panel) return;
            // Counted even when no counter text is assigned; the third reward shows "Reward Count
            // : 3".
            ++panel->rewardCount;
            if (engine::Text* text = panel->RewardCounter.get())
                text->text = "Reward Count : " + std::to_string(panel->rewardCount);
        },
        "TestAds_Count");
}

void TestAds::ShowAppOpen() {
    if (AdsManager* m = Manager()) m->ShowAppOpenAd();
}
void TestAds::BannerShow() {
    if (AdsManager* m = Manager()) m->ShowAdaptiveBanner();
}
void TestAds::BannerHide() {
    if (AdsManager* m = Manager()) m->HideBanner();
}
void TestAds::BannerDestroy() {
    if (AdsManager* m = Manager()) m->DestroyBanner();
}
void TestAds::MrecShow() {
    if (AdsManager* m = Manager()) m->ShowRectBanner();
}
void TestAds::MrecHide() {
    if (AdsManager* m = Manager()) m->HideRectBanners();
}
void TestAds::MrecDestroy() {
    if (AdsManager* m = Manager()) m->DestroyMREC();
}
void TestAds::ShowPrivacyPolicy() {
    if (AdsManager* m = Manager()) m->VisitPrivacyPolicy();
}

void TestAds::ReloadScene() {
    engine::Engine& e = engine();
    // Build index 0 is a real scene, so only a negative index falls back to the name.
    const engine::SceneInfo& scene = e.activeScene();
    // A scene outside the build indexes (a lab scene) is reloaded by its name.
    if (scene.buildIndex >= 0)
        e.LoadScene(scene.buildIndex);
    else
        e.LoadScene(scene.name);
}

}  // namespace coinlume
