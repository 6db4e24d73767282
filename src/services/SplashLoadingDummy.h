#pragma once
// The plain splash loader: fills the loading bar over LoadingDuration seconds of game time, then
// loads the scene with build index SceneToLoadIndex. Main thread.
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/present/Image.h"
#include "services/SplashCallback.h"

namespace coinlume {

class SplashLoadingDummy : public SplashCallback {
public:
    engine::Handle<engine::Image> LoadingBar;  // scene value
    float LoadingDuration = 7.f;               // seconds
    int SceneToLoadIndex = 1;                  // scene value

    void OnPolicyAccepted() override;

private:
    engine::Routine LoadNextLevel();
};

// The progress a loading bar gains in one frame; a duration that is not positive fills it at once.
float LoadingStep(float frameSeconds, float duration);

}  // namespace coinlume
