#pragma once
// Decides when the no-internet popup is shown or removed: on explicit requests only, on the
// connectivity checker's changes, or at every change of the active scene. The popup is made from a
// resource, survives scene loads, and exists at most once. Lives on the ads manager's object (its
// InternetPanel). Main thread.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "monetization/ConnectivityHooks.h"

namespace coinlume {

class InternetPanelManager : public engine::Component, public InternetPopupControl {
public:
    enum class PopupStatus { OnDemand = 0, OnUpdateLoop = 1, OnSceneChange = 2 };

    PopupStatus Visibility = PopupStatus::OnSceneChange;
    std::string resourcePath = "Prefabs/InternetPanel";
    engine::Handle<engine::GameObject> Panel;

    // From the ads manager's start: in mode OnUpdateLoop the checker's changes drive the popup.
    void Initialize() override;
    // true removes the popup; false shows it when the ads manager allows the popup.
    void Hide(bool internetStatus) override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    int sceneListener_ = 0;
    // A removed popup goes at the end of its frame, and its removal resumes the game. A show asked
    // for before then is made in the next frame, so that resume cannot undo the new popup's pause.
    engine::Handle<engine::GameObject> removing_;
    bool showNextFrame_ = false;
};

}  // namespace coinlume
