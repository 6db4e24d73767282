#pragma once
// A timed overlay: after a delay it hides the banners, asks for an interstitial, restores the
// banner, then opens the next panel and closes itself. `FakeLoading` asks for the half-pacing
// interstitial (shown only when the remote switch allows it), `fakeloadingSimplePanelon` for the
// paced one. Every step is written to the plain log. Main thread.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace coinlume {
class AdsManager;
}

namespace menus {

class FakeLoading : public engine::Component {
public:
    static constexpr float kCloseWait = 1.f;  // game seconds between the interstitial and the banner

    engine::Handle<engine::GameObject> Enable_Panel;  // scene values
    float startDelay = 0.f;                           // game seconds before the ad step

    void OnEnable() override;
    engine::Routine Run();

protected:
    virtual void ShowInterstitial(coinlume::AdsManager& ads);
};

class fakeloadingSimplePanelon : public FakeLoading {
protected:
    void ShowInterstitial(coinlume::AdsManager& ads) override;
};

}  // namespace menus
