// What the window draws of a race, gathered as the renderer gathers it (scene collector and the ad
// overlay's GUI, no GL): once warm, a frame of the race with a banner up, and a frame with a
// full-screen ad over it, allocate nothing on the main thread. The count is the program's own
// (src/app/AllocationCounter).
#include <gtest/gtest.h>

#include "app/AllocationCounter.h"
#include "content/AdOverlayView.h"
#include "content/SceneCatalog.h"
#include "engine/core/Engine.h"
#include "engine/present/RectTransform.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneCollector.h"
#include "engine/render/TextureCache.h"
#include "monetization/AdSdkHost.h"
#include "monetization/AdsManager.h"
#include "monetization/PackageState.h"
#include "play/GameManager.h"
#include "play/ProgressKeys.h"
#include "play/UIManager.h"
#include "sdk/common/AdsProfile.h"

namespace {

class PresentedFrameTest : public ::testing::Test {
protected:
    PresentedFrameTest() { Reset(); }
    ~PresentedFrameTest() override { Reset(); }
    static void Reset() { coinlume::ResetPackageState(); }

    void Tap(const engine::GameObject* button) {
        ASSERT_NE(button, nullptr);
        engine::Vec2 at = button->GetComponent<engine::RectTransform>()->GetWorldRect().center();
        e.input().QueuePointer({1, engine::PointerPhase::Down, at});
        e.input().QueuePointer({1, engine::PointerPhase::Up, at});
        e.Tick();
    }

    void Present() {
        e.Tick();
        collector.Collect(e, 1280, 720, list);
    }
    void Present(int frames) {
        for (int i = 0; i < frames; ++i) Present();
    }
    uint64_t AllocationsOver(int frames) {
        app::allocations::SetCounting(true);
        uint64_t before = app::allocations::GameThreadCount();
        Present(frames);
        uint64_t allocations = app::allocations::GameThreadCount() - before;
        app::allocations::SetCounting(false);
        return allocations;
    }

    engine::Engine e;
    engine::TextureCache textures;
    engine::SceneCollector collector{textures};
    engine::DrawList list;
};

TEST_F(PresentedFrameTest, ARaceFrameWithABannerAndThenAFullScreenAdAllocatesNothingOnceWarm) {
    // The full-screen ad stays up until closed, as in the window.
    coinlume::AdSdkHost::Configure(
        e,
        sdk::ParseAdsProfile(R"({"max":{"showDurationSeconds":1000},"gma":{"showDurationSeconds":1000}})"));
    content::RegisterPrefabs(e);
    content::RegisterScenes(e);
    e.LoadSceneImmediate(play::scenes::LevelScene(1));
    content::AdOverlayView::Ensure(e);
    e.RunSeconds(15.f);
    ASSERT_NE(coinlume::AdsManager::instance, nullptr);
    Tap(play::UIManager::Instance->gameStartButton.get());
    Tap(play::UIManager::Instance->StartBtn.get());
    ASSERT_TRUE(play::GameManager::Instance->gameStarted);

    coinlume::AdSdkHost& host = coinlume::AdSdkHost::Of(e);
    Present(120);
    ASSERT_FALSE(host.max().VisibleBanners().empty() && host.gma().VisibleBanners().empty())
        << "no banner on screen";
    ASSERT_TRUE(list.hasCamera);
    ASSERT_FALSE(list.shadows.empty());
    ASSERT_FALSE(list.uiTexts.empty());
    EXPECT_EQ(AllocationsOver(120), 0u) << "race frames";

    coinlume::AdsManager::instance->ShowAdmobInterstitial();
    Present(150);  // past the close button's delay: the X comes 2 s into the ad
    ASSERT_TRUE(host.max().CurrentFullScreen() || host.gma().CurrentFullScreen()) << "no full-screen ad";
    EXPECT_EQ(AllocationsOver(120), 0u) << "frames under the full-screen ad";
}

}  // namespace
