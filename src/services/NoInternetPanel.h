#pragma once
// The no-internet popup itself: while it exists the game's time stands still, all sound is paused
// and the banners are hidden; its retry button removes it once the network is back, and otherwise
// tells the player (a toast, or the Wi-Fi settings on a device not in English). Main thread.
#include "engine/core/Component.h"

namespace coinlume {

class NoInternetPanel : public engine::Component {
public:
    static constexpr const char* kNoInternetToast = "No Internet Connection!";

    bool PauseTimeScale = true;
    bool MuteAudioListner = true;

    // The retry button.
    void Panel_RetryBtn();

    void Awake() override;
    void OnDestroy() override;

private:
    void ShowToast();
    void OpenWifiSettings();

    bool paused_ = false;
};

}  // namespace coinlume
