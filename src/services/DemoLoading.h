#pragma once
// The splash loader with an app-open ad: registers the demonstration remote defaults, fills the
// loading bar over LoadingDuration seconds of game time with its percentage, asks for an app-open ad
// once the bar is past 80 %, then loads the scene named Scenename. Main thread.
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/present/Image.h"
#include "engine/present/Text.h"
#include "services/SplashCallback.h"

namespace coinlume {

class DemoLoading : public SplashCallback {
public:
    static constexpr float kAppOpenAt = 0.8f;  // progress after which the app-open ad is asked for

    engine::Handle<engine::Image> LoadingBar;  // scene value
    float LoadingDuration = 10.f;              // seconds
    bool onetime = false;                      // the app-open ad has been asked for in this loading
    std::string Scenename;                     // scene value
    engine::Handle<engine::Text> LoadingText;  // optional: the percentage

    void Awake() override;
    void OnEnable() override;
    void OnPolicyAccepted() override;

    // The bar's fill amount as the text shows it: "38%" for 0.375 (halves go to the even neighbour).
    static std::string PercentText(float fillAmount);

private:
    engine::Routine LoadNextLevel();
};

}  // namespace coinlume
