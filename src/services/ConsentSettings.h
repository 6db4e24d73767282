#pragma once
// The privacy-options button of the menus: shown only while the consent SDK says privacy options are
// required; a tap reopens the form, and a new choice is passed on to analytics and AppLovin MAX.
// Main thread.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace coinlume {

class ConsentSettings : public engine::Component {
public:
    engine::Handle<engine::GameObject> SettingsBtn;  // scene value
    bool isLoading = false;

    void Start() override;
    // The button's handler. Ignored while the form is loading.
    void OpenSettings();

private:
    void RefreshButton();
};

}  // namespace coinlume
