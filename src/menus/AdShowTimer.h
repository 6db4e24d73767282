#pragma once
// Timed ad breaks during play: every `AdShowTime` seconds of game time a 3-2-1-0 countdown on the
// level's ad-break image, then a loading overlay for 3 seconds and an interstitial when one is
// ready. A `NotShowAdsTimer` object that is active pauses it. One per level scene; main thread.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

namespace menus {

class AdShowTimer : public engine::Component {
public:
    static constexpr float kOverlaySeconds = 3.f;

    // --- Scene values ---
    float AdShowTime = 30.f;                         // seconds of game time between breaks
    engine::Handle<engine::GameObject> FakeLoading;  // the loading overlay shown before the ad
    // The level UI's ad-break image and its countdown text.
    engine::Handle<engine::GameObject> adBreakImg;
    engine::Handle<engine::Text> adBreakText;

    bool pauseAdTimer = false;  // set while a NotShowAdsTimer object is active

    void Start() override;
    void Update() override;

    engine::Routine Countdown();
    engine::Routine AdBreak();

    float timer() const { return timer_; }
    bool showAds() const { return showAds_; }

private:
    void SetCount(const char* text);
    float timer_ = 0.f;
    bool showAds_ = false;
};

}  // namespace menus
