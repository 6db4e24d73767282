/*
 * Runs a timed splash: Awake registers defaults, OnEnable resets the display, and accepting the
 * policy starts a coroutine that advances once a frame until progress reaches 1 and then loads the
 * next scene.
 */
#include "services/DemoLoading.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "monetization/AdsManagerHooks.h"
#include "services/FirebaseRemote.h"
#include "services/SplashLoadingDummy.h"

namespace coinlume {

void DemoLoading::Awake() {
    // The stored type counts: lookups any_cast to the exact type, so GetValueFloat finds 0.99f but
    // would refuse a double.
    FirebaseRemote::AddOrUpdateValue("floatvalue", 0.99f);
    FirebaseRemote::AddOrUpdateValue("intvalue", 25);
    FirebaseRemote::AddOrUpdateValue("booleanvalue", true);
    FirebaseRemote::AddOrUpdateValue("stringvalue", std::string("string value specidied"));
    engine().application().targetFrameRate = 60;
}

void DemoLoading::OnEnable() {
    if (engine::Image* bar = LoadingBar.get()) bar->SetFillAmount(0.f);
    if (engine::Text* text = LoadingText.get()) text->text = "0%";
    onetime = false;
}

void DemoLoading::OnPolicyAccepted() {
    StartCoroutine(LoadNextLevel());
}

std::string DemoLoading::PercentText(float fillAmount) {
    return engine::format::F0(fillAmount * 100.f) + "%";
}

engine::Routine DemoLoading::LoadNextLevel() {
    float progress = 0.f;
    while (progress < 1.f) {
        if (!onetime && progress > kAppOpenAt) {
            if (AdsManagerHooks* ads = AdsManagerHooks::current()) ads->ShowAppOpenAd();
            // Set even when there is no ads manager, so the request is tried at most once per
            // loading.
            onetime = true;
        }
        progress += LoadingStep(engine().deltaTime(), LoadingDuration);
        float fill = std::min(progress, 1.f);
        if (engine::Image* bar = LoadingBar.get()) {
            bar->SetFillAmount(progress);
            // Reading the fill back keeps the text equal to what the bar holds; without a bar,
            // progress capped at 1 is shown.
            fill = bar->fillAmount();
        }
        if (engine::Text* text = LoadingText.get()) text->text = PercentText(fill);
        co_await engine::NextFrame{};
    }
    engine().LoadScene(Scenename);
}

}  // namespace coinlume
