#pragma once
// The invitation to a challenge level while roaming an open world, standing in for the level
// loop's LevelPopupTimer until it lands: every `popupInterval` seconds of roaming (no level
// selected) it opens `levelPopup` and slows the game to 0.65 behind it; its play button starts the
// controller's current challenge level, its close button ends the invitation and roaming goes on.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace content {

class ChallengeInvitationStandIn : public engine::Component {
public:
    static constexpr float kSlowMotion = 0.65f;
    float popupInterval = 20.f;                     // scene value
    engine::Handle<engine::GameObject> levelPopup;  // scene value

    // The pop-up's buttons.
    void PlaySelected();
    void ClosePopUp();

    void Start() override;
    void Update() override;

private:
    float timer_ = 0.f;
};

}  // namespace content
