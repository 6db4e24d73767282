/*
 * Ties the pause to the popup's lifetime: Awake stops time, sound and banners, and OnDestroy gives
 * them back. The retry button tests the network again. With a connection the popup is removed,
 * through its manager if one is found; without one the player gets a toast or the Wi-Fi picker.
 */
#include "services/NoInternetPanel.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/present/AudioListener.h"
#include "monetization/AdConstants.h"
#include "monetization/AdsManagerHooks.h"
#include "services/InternetPanelManager.h"
#include "services/MobileToast.h"
#include "services/TimeScaleHolds.h"
#include "services/WifiSettings.h"

namespace coinlume {

void NoInternetPanel::Awake() {
    // Tells OnDestroy that there is something to undo; if Awake never ran, sound and banners are
    // left as they are.
    paused_ = true;
    if (PauseTimeScale) TimeScaleHolds::Of(engine()).Hold(TimeScaleHolds::Owner::InternetPopup);
    if (MuteAudioListner) engine::AudioListener::SetPause(true);
    if (AdsManagerHooks* ads = AdsManagerHooks::current()) ads->HideAllBanners();
}

void NoInternetPanel::OnDestroy() {
    if (!paused_) return;
    paused_ = false;
    // The hold gives time back as 1, not as the scale before the popup, once the consent form does not
    // hold it as well.
    if (auto* holds = engine().GetSystem<TimeScaleHolds>())
        holds->Release(TimeScaleHolds::Owner::InternetPopup, 1.f);
    if (MuteAudioListner) engine::AudioListener::SetPause(false);
    if (AdsManagerHooks* ads = AdsManagerHooks::current()) ads->ResumeAllBanners();
}

void NoInternetPanel::Panel_RetryBtn() {
    if (!AdConstants::InternetAvailable()) {
        ShowToast();
        return;
    }
    if (auto* manager = engine().FindObjectOfType<InternetPanelManager>()) {
        // Going through the manager also clears its Panel and records the pending removal, so its
        // next show waits for this popup to go.
        manager->Hide(true);
    } else {
        engine::Log::Warning("NoInternetPanel: no popup manager; the popup removes itself");
        engine().Destroy(gameObject());
    }
}

void NoInternetPanel::ShowToast() {
    if (engine().application().systemLanguage == "English")
        MobileToast::Show(kNoInternetToast, false);
    else
        OpenWifiSettings();
}

void NoInternetPanel::OpenWifiSettings() {
    // OpenPicker throws when the picker cannot be started; the toast then takes its place.
    try {
        WifiSettings::OpenPicker();
    } catch (const std::exception& e) {
        engine::Log::Error("NoInternetPanel: the Wi-Fi settings could not be opened: {}", e.what());
        MobileToast::Show(kNoInternetToast, false);
    }
}

}  // namespace coinlume
