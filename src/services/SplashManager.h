#pragma once
// The first scene's flow: on the very first start the privacy-policy panel (and the hidden logs
// switch) until the player accepts; then, now and on every later start, the ads manager's start and
// the loading component that fills the bar and loads the next scene. Main thread.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "services/SplashCallback.h"
#include "services/SplashPolicyPanel.h"

namespace coinlume {

class SplashManager : public engine::Component {
public:
    engine::Handle<SplashCallback> Callback;  // scene value
    std::string resourcePath = "Prefabs/PolicyPanel (Landscape)";
    engine::Handle<SplashPolicyPanel> PolicyPanel;
    // Loaded when the loading component is missing or fails to start, so the splash still hands over
    // (build index of the main menu).
    int FallbackSceneIndex = 1;

    void Start() override;

private:
    void Accept();
    void VisitWebsite();
    void OnPolicyAccepted();

    bool accepted_ = false;
};

}  // namespace coinlume
