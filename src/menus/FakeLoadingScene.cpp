/*
 * Advances a fill bar by elapsed game time and runs two single steps as it passes their marks. The
 * bar's own fill is the progress, so the component needs a bar to advance.
 */
#include "menus/FakeLoadingScene.h"

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/present/Image.h"
#include "engine/present/Text.h"
#include "monetization/AdsManager.h"

namespace menus {

void FakeLoadingScene::OnEnable() {
    if (filBar) filBar->SetFillAmount(0.f);
}

void FakeLoadingScene::Update() {
    engine::Image* bar = filBar.get();
    if (!bar) return;
    // At 0.2 per second the bar passes 0.85 after about 4.25 seconds and 0.99 after about 4.95.
    if (bar->fillAmount() < 1.f) bar->SetFillAmount(bar->fillAmount() + engine().deltaTime() * kFillRate);
    float fill = bar->fillAmount();
    if (LoadingText) LoadingText->text = engine::format::Positional("{0}%", engine::format::F0(fill * 100.f));
    if (fill >= kAppOpenPoint && !medium_) {
        if (coinlume::AdsManager* ads = coinlume::AdsManager::instance) ads->ShowAppOpenAd();
        medium_ = true;
    }
    if (fill >= kLoadPoint && !oneTime_) {
        // Raised before the load, because later frames still find the bar past the mark.
        oneTime_ = true;
        if (!engine().LoadScene(sceneName))
            engine::Log::Error("FakeLoadingScene: no scene \"{}\"", sceneName);
    }
}

}  // namespace menus
