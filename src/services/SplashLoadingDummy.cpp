/*
 * Runs a coroutine that adds each frame's share of the duration to the bar and loads the scene
 * once the sum reaches 1.
 */
#include "services/SplashLoadingDummy.h"

#include "engine/core/Engine.h"

namespace coinlume {

float LoadingStep(float frameSeconds, float duration) {
    return duration > 0.f ? frameSeconds / duration : 1.f;
}

void SplashLoadingDummy::OnPolicyAccepted() {
    StartCoroutine(LoadNextLevel());
}

engine::Routine SplashLoadingDummy::LoadNextLevel() {
    float progress = 0.f;
    while (progress < 1.f) {
        progress += LoadingStep(engine().deltaTime(), LoadingDuration);
        if (engine::Image* bar = LoadingBar.get()) bar->SetFillAmount(progress);
        // Waiting after the bar is set gives the full bar a frame before the load.
        co_await engine::NextFrame{};
    }
    engine().LoadScene(SceneToLoadIndex);
}

}  // namespace coinlume
