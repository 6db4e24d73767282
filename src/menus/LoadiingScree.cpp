/*
 * Fills a bar over a fixed time and starts the scene load, or opens the panel, when the bar is
 * full; the bar shows time, not loading progress. OnEnable starts the tween, Update turns its fill
 * into text and runs the ad steps past the mark, and LoadLevelAsync finishes the job. OnDisable
 * resets the bar and the per-opening flags, so that the screen can be opened again.
 */
#include "menus/LoadiingScree.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/present/Image.h"
#include "engine/present/Text.h"
#include "menus/LevelSelection.h"
#include "monetization/AdsManager.h"
#include "play/ProgressKeys.h"

namespace menus {

int LoadiingScree::SceneToLoad() const {
    if (!isLevels) return currentLevelIndex;
    LevelSelection* grid = engine().FindObjectOfType<LevelSelection>(true);
    // Before any grid button is pressed its index is 0, the splash: the stored level is meant.
    if (grid && grid->LevelIndex >= play::scenes::FirstLevel) return grid->LevelIndex;
    return play::ReadLevelProgression(engine().prefs());
}

void LoadiingScree::OnEnable() {
    engine::PreferenceStore& prefs = engine().prefs();
    // In the rooftop mode the stored level is the one being loaded, so that the caption and "next"
    // agree with the scene.
    if (prefs.GetInt(play::keys::ModeIs, play::defaults::ModeIs) == play::modes::RooftopRace &&
        !isFakeLoading) {
        int scene = SceneToLoad();
        // Indices outside the level range, such as the menu's, must not be stored as the player's
        // level.
        if (scene >= play::scenes::FirstLevel && scene <= play::scenes::LastLevel)
            prefs.SetInt(play::keys::LevelProgression, scene);
    }
    if (engine::Image* bar = LoadingImg.get()) {
        // The tween may complete when the screen is gone or inactive; the callback checks both
        // before it starts a coroutine.
        engine::Handle<LoadiingScree> self(this);
        fill_ = engine::TweenFillAmount(*bar, 1.f, {.duration = kFillSeconds}, [self] {
            if (LoadiingScree* screen = self.get(); screen && screen->isActiveAndEnabled())
                screen->StartCoroutine(screen->LoadLevelAsync());
        });
    } else {
        engine::Log::Warning("LoadiingScree: no loading bar; loading at once");
        StartCoroutine(LoadLevelAsync());
    }
    if (coinlume::AdsManager* ads = coinlume::AdsManager::instance) {
        ads->LogEvent(EventMessage);
        if (!SplashScreen) ads->ShowRectBannerControlled();
    }
}

void LoadiingScree::Update() {
    // With no bar the fill counts as full, so the ad steps run on the first update.
    float fill = LoadingImg ? LoadingImg->fillAmount() : 1.f;
    int percent = static_cast<int>(fill * 100.f);
    // The text is rebuilt only when the whole percent changes: 42.1 and 42.9 both count as 42.
    if (LoadingText && percent != shownPercent_) {
        shownPercent_ = percent;
        LoadingText->text = engine::format::F0(fill * 100.f) + "%";
    }
    if (fill < kAdPoint) return;
    coinlume::AdsManager* ads = coinlume::AdsManager::instance;
    if (SplashScreen && !show_) {
        if (ads) ads->ShowAppOpenAd();
        // Set even without an ads manager, so the step is tried once and not on every frame.
        show_ = true;
        engine::Log::Info("ShowAppOpen");
    }
    if (!SplashScreen && !ismedium) {
        if (ads) ads->HideRectBanners();
        ismedium = true;
    }
    if (isIntShow && !showInt_) {
        if (ads) engine::Log::Info("ShowInt");
        showInt_ = true;
    }
}

void LoadiingScree::OnDisable() {
    // The tween has to stop before the bar is emptied, or it would go on filling it.
    if (fill_) engine::TweenRunner::Of(engine()).Kill(fill_);
    fill_ = 0;
    if (LoadingImg) LoadingImg->SetFillAmount(0.f);
    // No fill gives -1, so the next opening writes its text even at 0 %.
    shownPercent_ = -1;
    showInt_ = false;
    ismedium = false;
}

engine::Routine LoadiingScree::LoadLevelAsync() {
    engine::Handle<LoadiingScree> self(this);
    if (isFakeLoading) {
        if (setPanel) setPanel->SetActive(true);
        gameObject().SetActive(false);
        co_return;
    }
    co_await engine::WaitForSeconds{kLoadDelay};
    if (!self) co_return;
    // Read after the wait, so a grid button pressed in the meantime still counts.
    int scene = SceneToLoad();
    if (isLevels) currentLevelIndex = scene;
    if (!engine().HasScene(scene)) {
        engine::Log::Error("LoadiingScree: no scene with build index {}", scene);
        co_return;
    }
    std::shared_ptr<engine::AsyncOperation> load = engine().LoadSceneAsync(scene);
    if (!load) co_return;
    load->allowSceneActivation = true;
    while (!load->isDone()) co_await engine::NextFrame{};
}

}  // namespace menus
