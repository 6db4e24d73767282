#pragma once
// Invites the player to a challenge level while roaming the open world: every popupInterval seconds
// of roaming (the race started, nothing paused, no screen of the level shown, no level under way)
// the invitation opens, in slow motion behind it. Its controls, taken or declined, restart the
// interval.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace play {

class LevelPopupTimer : public engine::Component {
public:
    static constexpr float kSlowMotion = 0.65f;

    engine::Handle<engine::GameObject> levelPopup;  // scene value: the invitation
    float popupInterval = 20.f;                     // scene value: seconds between invitations

    // Both end the invitation and restart the interval; the pop-up's own controls hide it.
    void ClosePopUp();
    void ResetTimer();

    float timer() const { return timer_; }
    void Start() override;
    void Update() override;

private:
    float timer_ = 0.f;
    bool showlevelPopUp_ = false;
};

}  // namespace play
