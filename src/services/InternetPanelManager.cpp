/*
 * Turns connectivity results into a popup object through Hide, which the ads manager's callback,
 * the scene listener and Update all call. Visibility picks the source: Initialize sets the
 * callback in one mode, OnEnable registers the scene listener in another. Panel marks a popup that
 * is up and removing_ one whose destruction is pending; a show requested during that time is put
 * off to Update.
 */
#include "services/InternetPanelManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "monetization/AdConstants.h"
#include "monetization/AdsManagerHooks.h"
#include "monetization/AdsManagerSettings.h"

namespace coinlume {

void InternetPanelManager::Initialize() {
    if (Visibility != PopupStatus::OnUpdateLoop) return;
    AdsManagerHooks* ads = AdsManagerHooks::current();
    if (!ads) {
        engine::Log::Warning("InternetPanelManager: no ads manager; connectivity changes show no popup");
        return;
    }
    engine::Handle<InternetPanelManager> self(this);
    ads->SetInternetCallback([self](bool status) {
        if (InternetPanelManager* manager = self.get()) manager->Hide(status);
    });
}

void InternetPanelManager::OnEnable() {
    // A nonzero id means the listener is registered, so enabling twice does not add a second one.
    if (Visibility != PopupStatus::OnSceneChange || sceneListener_) return;
    engine::Handle<InternetPanelManager> self(this);
    sceneListener_ =
        engine().OnActiveSceneChanged([self](const engine::SceneInfo&, const engine::SceneInfo&) {
            // The mode is a scene value that may be set after the first enable.
            InternetPanelManager* manager = self.get();
            if (manager && manager->Visibility == PopupStatus::OnSceneChange)
                manager->Hide(AdConstants::InternetAvailable());
        });
}

void InternetPanelManager::OnDisable() {
    if (!sceneListener_) return;
    engine().RemoveSceneListener(sceneListener_);
    sceneListener_ = 0;
}

void InternetPanelManager::Update() {
    if (!showNextFrame_ || removing_) return;
    showNextFrame_ = false;
    Hide(false);
}

void InternetPanelManager::Hide(bool internetStatus) {
    if (internetStatus) {
        // Also drops a postponed show, which would otherwise bring up the popup after the network
        // is back.
        showNextFrame_ = false;
        if (engine::GameObject* panel = Panel.get()) {
            engine().Destroy(*panel);
            removing_ = panel;
            engine::Log::Info("No-internet popup removed");
        }
        // Cleared at once, although the object lives until the frame ends: a Hide(false) in the
        // same frame then gets past the Panel test and is postponed by removing_ instead of being
        // lost.
        Panel = {};
        return;
    }
    const AdsManagerSettings* settings = AdsManagerSettings::live();
    if (!settings || !settings->ShowInternetPopup || Panel) return;
    if (removing_) {
        showNextFrame_ = true;
        return;
    }
    engine::GameObject* panel = engine().Instantiate(resourcePath);
    if (!panel) {
        engine::Log::Error("InternetPanelManager: no popup at \"{}\"", resourcePath);
        return;
    }
    engine().DontDestroyOnLoad(*panel);
    Panel = panel;
    engine::Log::Info("No-internet popup shown");
}

}  // namespace coinlume
